#include "base/RigheInAttesa.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

RigaInAttesa riga(int n) { return {QStringLiteral("eventi"), {{QStringLiteral("TipoEvento"), n}}}; }
int numero(const RigaInAttesa& r) { return r.campi.first().second.toInt(); }

// A writer whose file can be held: while held, every attempt fails; `lotto` stores at most
// that many rows per retry.
struct Scrittore {
    bool bloccato = false;
    int lotto = 1000;
    QList<int> scritte;
    int tentativiSingoli = 0, tentativiLotto = 0;

    RigheInAttesa righe{QStringLiteral("eventi"),
                        [this](const RigaInAttesa& r) {
                            ++tentativiSingoli;
                            if (bloccato) return false;
                            scritte << numero(r);
                            return true;
                        },
                        [this](const std::deque<RigaInAttesa>& r) {
                            ++tentativiLotto;
                            if (bloccato) return 0;
                            const int n = std::min(lotto, int(r.size()));
                            for (int i = 0; i < n; ++i) scritte << numero(r[size_t(i)]);
                            return n;
                        }};
};

TEST(RigheInAttesa, OnceARowWaitsTheLaterOnesQueueWithoutAnAttemptAndARetryIsOneAttempt) {
    test::CatturaLog log;
    Scrittore s;
    EXPECT_TRUE(s.righe.scrivi(riga(1)));
    s.bloccato = true;
    EXPECT_FALSE(s.righe.scrivi(riga(2)));
    EXPECT_EQ(s.tentativiSingoli, 2);
    for (int n = 3; n <= 5; ++n) EXPECT_FALSE(s.righe.scrivi(riga(n)));
    EXPECT_EQ(s.tentativiSingoli, 2) << "the rows behind a waiting one cost no attempt";
    EXPECT_FALSE(s.righe.riprova());
    EXPECT_FALSE(s.righe.riprova());
    EXPECT_EQ(s.tentativiLotto, 2) << "one attempt per retry, whatever waits";
    EXPECT_EQ(s.righe.inAttesa(), 4);
    EXPECT_EQ(log.conta("righe in attesa eventi"), 1);

    // Freed: a new row still goes behind the waiting ones, and the retries store them in
    // order, a batch at a time.
    s.bloccato = false;
    s.lotto = 3;
    EXPECT_FALSE(s.righe.scrivi(riga(6)));
    EXPECT_FALSE(s.righe.riprova());
    EXPECT_EQ(s.scritte, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(log.conta("righe scritte eventi"), 0);
    EXPECT_TRUE(s.righe.riprova());
    EXPECT_EQ(s.scritte, (QList<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(log.conta("righe scritte eventi"), 1);
    EXPECT_EQ(log.voci().back().numero, 5);
    const int lotti = s.tentativiLotto;
    EXPECT_TRUE(s.righe.riprova());
    EXPECT_EQ(s.tentativiLotto, lotti) << "nothing waits, nothing is tried";

    // A second spell is logged again; rows put behind without a write, then handed over.
    EXPECT_TRUE(s.righe.scrivi(riga(7)));
    s.righe.accoda(riga(8));
    s.righe.accoda(riga(9));
    EXPECT_EQ(log.conta("righe in attesa eventi"), 2);
    const std::deque<RigaInAttesa> tolte = s.righe.togli();
    ASSERT_EQ(tolte.size(), 2u);
    EXPECT_EQ(numero(tolte[0]), 8);
    EXPECT_EQ(numero(tolte[1]), 9);
    EXPECT_EQ(s.righe.inAttesa(), 0);
    EXPECT_EQ(s.scritte.back(), 7);
    EXPECT_EQ(log.conta("righe scritte eventi"), 1) << "handed-over rows are not reported as written";
}

} // namespace
} // namespace korb
