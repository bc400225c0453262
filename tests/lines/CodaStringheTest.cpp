/*
 * Checks a string queue kept as a ring with slots counted from 1, in its three ways of meeting a
 * full queue: overwrite, overwrite with a log entry, or grow. The parameterised cases replay short
 * scripts of operations and compare the strings taken and the final state. The separate tests
 * cover growth, logging and the release of strings that were taken.
 */
#include "lines/CodaStringhe.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// A script of puts ("+X"), takes ("-"), re-initialisations ("=n") and the takes it yields.
struct Caso {
    const char* nome;
    int capacita;
    // "+" alone puts an empty string. A take from an empty queue yields "" and needs its own entry
    // in `presi`.
    std::vector<const char*> operazioni;
    std::vector<const char*> presi;
    int numVoci;
    // The slot the next take would read, from 1 to the capacity.
    int indiceLettura;
    // Makes GoogleTest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class CodaStringheCasi : public ::testing::TestWithParam<Caso> {};

TEST_P(CodaStringheCasi, FollowsTheRing) {
    const Caso& c = GetParam();
    CodaStringhe q;
    InitCodaStringhe(q, c.capacita);
    std::vector<QByteArray> presi;
    for (const char* op : c.operazioni) {
        if (op[0] == '+') MettiInCoda(q, QByteArray(op + 1));
        else if (op[0] == '=') InitCodaStringhe(q, atoi(op + 1));
        else presi.push_back(PescaDaCoda(q));
    }
    std::vector<QByteArray> attesi(c.presi.begin(), c.presi.end());
    // A null and an empty QByteArray compare equal, so this cannot tell an empty entry from an
    // empty queue; the count and the read index below do.
    EXPECT_EQ(presi, attesi);
    EXPECT_EQ(q.NumVoci, c.numVoci);
    EXPECT_EQ(q.IndiceLettura, c.indiceLettura);
}

// OverwriteAtCapacity: D replaces A in slot 1 and moves the read index to 2; taking B, C and D
// leads it through 3 and 1 back to 2, and the take that finds nothing leaves it there. In
// ReinitDiscardsAndRestarts, E overwrites C, so D comes out and E remains.
INSTANTIATE_TEST_SUITE_P(
    Ring, CodaStringheCasi,
    ::testing::Values(
        Caso{"NewQueueYieldsEmpty", 3, {"-"}, {""}, 0, 1},
        Caso{"OverwriteAtCapacity", 3, {"+A", "+B", "+C", "+D", "-", "-", "-", "-"}, {"B", "C", "D", ""}, 0, 2},
        Caso{"CapacityOneReplaces", 1, {"+A", "+B", "-", "-"}, {"B", ""}, 0, 1},
        Caso{"WrapKeepsOrder", 3, {"+A", "+B", "-", "+C", "-", "+D", "-", "+E", "-", "-"}, {"A", "B", "C", "D", "E"}, 0, 3},
        Caso{"ReadIndexWrapsToOne", 3, {"+A", "+B", "+C", "-", "-", "-"}, {"A", "B", "C"}, 0, 1},
        Caso{"EmptyStringIsAnEntry", 2, {"+", "+X", "-", "-"}, {"", "X"}, 0, 1},
        Caso{"CapacityZeroAcceptsNothing", 0, {"+A", "-"}, {""}, 0, 1},
        Caso{"NegativeCapacityAcceptsNothing", -4, {"+A", "-"}, {""}, 0, 1},
        Caso{"ReinitDiscardsAndRestarts", 3, {"+A", "+B", "-", "=2", "-", "+C", "+D", "+E", "-"}, {"A", "", "D"}, 1, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CodaStringhe, GrowingQueueLosesNothingAndLogsOnceEachWay) {
    test::CatturaLog log;
    CodaStringhe q;
    InitCodaStringhe(q, 3, CodaPiena::Cresce, "CodaEventi");
    MettiInCoda(q, "0");
    PescaDaCoda(q);  // read index off slot 1, so growth must unwrap the ring
    for (int i = 1; i <= 10; ++i) MettiInCoda(q, QByteArray::number(i));
    EXPECT_EQ(q.NumVoci, 10);
    // Growth leaves the nominal capacity at 3, so the free places go negative: 3 - 10 = -7.
    EXPECT_EQ(q.Capacita, 3);
    EXPECT_EQ(PostiLiberi(q), -7);
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(PescaDaCoda(q), QByteArray::number(i));
    // The second entry, for the way back, is there once the queue has been drained.
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();
    EXPECT_EQ(PescaDaCoda(q), QByteArray());
    // Back to its nominal size, the queue works as a ring again.
    MettiInCoda(q, "X");
    EXPECT_EQ(PescaDaCoda(q), QByteArray("X"));
    EXPECT_EQ(log.totale(), 2);
}

TEST(CodaStringhe, OverwriteIsLoggedOnlyWhenAsked) {
    test::CatturaLog log;
    CodaStringhe silenziosa, registrata;
    InitCodaStringhe(silenziosa, 1);
    InitCodaStringhe(registrata, 1, CodaPiena::SovrascriveERegistra, "CodaGiroMappe");
    for (auto* q : {&silenziosa, &registrata}) {
        MettiInCoda(*q, "A");
        MettiInCoda(*q, "B");
    }
    // The capture covers both queues, so a total of 1 also proves that the default mode logged
    // nothing.
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(log.voci().front().testo.contains("CodaGiroMappe"));
}

// A string taken is the caller's alone: the queue keeps no copy of it in the slot it left.
TEST(CodaStringhe, ATakenStringIsNoLongerHeldByTheQueue) {
    CodaStringhe q;
    InitCodaStringhe(q, 4);
    MettiInCoda(q, QByteArray(64, 'x'));
    const QByteArray preso = PescaDaCoda(q);
    // True only while no other QByteArray shares the data, so a copy left in the queue would fail
    // here.
    EXPECT_TRUE(preso.isDetached());
    // Voci counts from 0, so this is slot 1. isNull is stricter than isEmpty: the slot must have
    // been reset.
    EXPECT_TRUE(q.Voci[0].isNull());
}

} // namespace
} // namespace korb
