/*
 * Checks how a new event is compared with what is already known before it is raised.
 * FiltroDuplicati looks at the listed rows and at the strings still waiting in the queue, and
 * answers 0 when nothing new is to be raised or -1 when the event is new. For some repeats it also
 * queues an update string. The fixture fills lists and queue directly, so each case controls both
 * sources. A key in walk test takes another path, which hands the zone to a recorder.
 */
#include "Banco.h"
#include "base/StatoPostazione.h"
#include "events/FiltroListe.h"
#include "events/FlagChiavi.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

class WalkTestFinto : public TestZone {
public:
    void ZonaInTest(QByteArrayView, int16_t k, int16_t t, int32_t z) override {
        zone << QStringLiteral("%1/%2/%3").arg(k).arg(t).arg(z);
    }
    QStringList zone;
};

struct FiltroListeTest : test::Banco, ::testing::Test {
    // Listed rows, as dispatch lists them.
    void elenca(int16_t k, int16_t t, int32_t z) { eventi.AddEventoInLista(OraBanco, k, t, z, 0); }

    StatoPostazione postazione;
    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    WalkTestFinto walkTest;
    // Stays last, because its initializer uses flag, postazione and walkTest, and members are
    // constructed in declaration order.
    FiltroListe filtro{{eventi, coda, chiavi, stati, flag, postazione, walkTest}};
};

// Keys: 1 plain panel 10; 2, 3, 4 sectors 1..3 of panel 20 (panel-wide events listed under
// key 2); 5 panel 30 on the MON line.
struct Caso {
    const char* nome;
    std::vector<std::array<int, 3>> elencati;   // key, type, zone
    std::vector<const char*> inCoda;            // strings waiting in CodaEventi (first 13 characters)
    int soglia;
    int16_t chiave, tipo;
    int32_t zona;
    int16_t atteso;
    QStringList aggiunte;                       // strings the filter queued
};

// Waiting strings outweigh the lists, and a later one outweighs an earlier: a listed alarm whose
// restore is queued counts as new again. Faults are matched without their zone, and a sector's
// fault is found under the panel's first key, so key 3 meets the row of key 2. For key 1, zone 145
// is the last one accepted; 0 and 146 answer 0 without any row.
TEST_F(FiltroListeTest, AnswersFromTheListsAndTheWaitingStrings) {
    const Caso casi[] = {
        {"alarm, nothing listed", {}, {}, 0, 1, 12, 5, -1, {}},
        {"alarm listed", {{1, 12, 5}}, {}, 0, 1, 12, 5, 0, {}},
        {"zone disabled", {{1, 32, 5}}, {}, 0, 1, 12, 5, 0, {}},
        {"fire alarm on a disabled zone", {{1, 32, 5}}, {}, 0, 1, 14, 5, 0, {}},
        {"alarm of another zone", {{1, 12, 6}}, {}, 0, 1, 12, 5, -1, {}},
        {"alarm of another key", {{5, 12, 5}}, {}, 0, 1, 12, 5, -1, {}},
        {"fire alarm over a zone alarm", {{1, 12, 5}}, {}, 0, 1, 14, 5, -1, {}},
        {"open zone again: an update", {{1, 3, 4}}, {}, 0, 1, 3, 4, 0, {"U030010000400"}},
        {"open zone, new", {{1, 3, 5}}, {}, 0, 1, 3, 4, -1, {}},
        {"fault again, no threshold", {{1, 9, 0}}, {}, 0, 1, 9, 1, 0, {}},
        {"fault again, threshold 5", {{1, 9, 0}}, {}, 5, 1, 9, 1, 0, {"U090010000000"}},
        {"sector's fault listed under the panel's first key", {{2, 9, 0}}, {}, 0, 3, 9, 1, 0, {}},
        {"fault 18 of sector 3 listed", {{2, 18, 0}}, {}, 0, 4, 18, 1, 0, {}},
        {"exclusion listed", {{1, 10, 7}}, {}, 0, 1, 10, 7, 0, {}},
        {"exclusion of another zone", {{1, 10, 7}}, {}, 0, 1, 10, 8, -1, {}},
        {"zone 0", {}, {}, 0, 1, 12, 0, 0, {}},
        {"zone 146", {}, {}, 0, 1, 12, 146, 0, {}},
        {"zone 145", {}, {}, 0, 1, 12, 145, -1, {}},
        {"alarm waiting in the queue", {}, {"N120010000500"}, 0, 1, 12, 5, 0, {}},
        {"alarm listed, its restore waiting", {{1, 12, 5}}, {"R120010000505"}, 0, 1, 12, 5, -1, {}},
        {"alarm listed, the key's clear-all waiting", {{1, 12, 5}}, {"R000010000000"}, 0, 1, 12, 5, -1, {}},
        {"alarm and its restore both waiting", {}, {"N120010000500", "R120010000505"}, 0, 1, 12, 5, -1, {}},
        {"a sector's fault waiting", {}, {"N090030000000"}, 0, 4, 9, 1, 0, {}},
        {"fault listed, its restore waiting", {{2, 9, 0}}, {"R090030000000"}, 0, 3, 9, 1, -1, {}},
        {"waiting alarm of another zone", {}, {"N120010000600"}, 0, 1, 12, 5, -1, {}},
        {"waiting open zone: an update", {}, {"N030010000400"}, 0, 1, 3, 4, 0, {"U030010000400"}},
        {"waiting new event of an unlisted type", {}, {"N330010000500"}, 0, 1, 33, 5, -1, {}},
    };
    for (const Caso& c : casi) {
        // One fixture serves the whole table, so lists, queue and threshold are set anew for each
        // case; a leftover row would turn a new event into a duplicate.
        eventi.Svuota();
        coda.svuota();
        postazione.SogliaEventi = c.soglia;
        for (const auto& e : c.elencati) elenca(int16_t(e[0]), int16_t(e[1]), e[2]);
        for (const char* s : c.inCoda) coda.Metti(QByteArray(s) + OraBanco + '1');
        // Counted before the call, so that mid(prima) below leaves only what the filter itself
        // queued behind the strings put there by the case.
        const int prima = coda.NumVoci();

        EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, c.chiave, c.tipo, c.zona), c.atteso) << c.nome;
        QStringList aggiunte = stringhe();
        aggiunte = aggiunte.mid(prima);
        EXPECT_EQ(aggiunte, c.aggiunte) << c.nome;
    }
}

// While key 1 is in walk test, its alarm answers 0 and the zone goes to the recorder, with nothing
// queued. Zone 0 also answers 0 but is not handed over, so the recorder holds one entry after two
// calls.
TEST_F(FiltroListeTest, AKeyInWalkTestHandsTheZoneOverAndRaisesNothing) {
    S(1).WalkTest = -1;
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 1, 12, 4), 0);
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 1, 12, 0), 0);   // no zone: not a zone of the test
    EXPECT_EQ(walkTest.zone, QStringList{"1/12/4"});
    EXPECT_EQ(coda.NumVoci(), 0);
    EXPECT_EQ(filtro.FiltroDuplicati(OraBanco, 5, 12, 4), -1);   // other keys as usual
}

} // namespace
} // namespace korb
