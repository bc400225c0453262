// Queued commands taken by the command timer and written as records on a receiver-bus line,
// with a simulated receiver on a real pseudo-terminal.
#include "events/ComandiFamiglia.h"
#include "events/ComandiInCoda.h"
#include "tests/events/BancoComandi.h"
#include "tests/pal/BancoPAL.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

TEST(ComandiInCodaPAL, ComandiInOrdineDalTimerAlRicevitore) {
    BancoPAL b({5, 6});
    ASSERT_TRUE(b.pty.aperto());
    b.chiavi.voci[2].pannello.Tipo = 2;   // board 6 carries a kind-2 sector panel
    ZoneSelezionate servizi;
    ComandiFamiglia famiglia({b.chiavi, *b.comm, b.t.link, b.chiavi, servizi});
    MittenteLinee mittente(*b.comandi, famiglia);
    ComandiInCoda coda({b.chiavi, b.comm->Comandi(), mittente, b.t.cfgBase, servizi, servizi});
    b.t.decodificatore.pesca = [&](int16_t l) { coda.PescaComando(l); };

    ASSERT_TRUE(coda.NuovoComandoInCoda(1, 2, 0, true, "OP01", 105));    // arming
    ASSERT_TRUE(coda.NuovoComandoInCoda(2, 6, 57, true, "OP01", 105));   // zone 57 of the sector panel
    ASSERT_TRUE(coda.NuovoComandoInCoda(1, 6, 57, true, "OP01", 105));   // zone 57 of the plain panel
    ASSERT_TRUE(coda.NuovoTelecomandoInCoda(1, 3, 4, 2, 9, "OP01", 105));
    ASSERT_TRUE(coda.NuovoComandoInCoda(1, 10, 0, true, "OP01", 105));   // walk test
    EXPECT_FALSE(coda.NuovoComandoInCoda(1, 3, 0, true, "OP", 105));     // refused, nothing queued
    EXPECT_EQ(b.st().codaComandi.NumVoci, 6);

    // The command timer (one command per tick on this line kind) every 20 line ticks, as its
    // 1100 ms stand to a bus tick of some 50 ms: each command has left before the next is taken.
    const QList<QByteArray> attesi{
        B({254, 5, 0, 1, 2, 3, 4, 2, 255}),
        B({254, 6, 0, 1, 2, 3, 4, 6, 255}), B({254, 6, 0, 0, 255}), B({254, 6, 0, 5, 255}), B({254, 6, 0, 7, 255}),
        B({254, 5, 0, 1, 2, 3, 4, 6, 5, 7, 255}),
        B({254, 5, 0, 1, 2, 3, 4, 3, 4, 50, 255}),
        B({254, 5, 0, 1, 2, 3, 4, 10, 255}),
    };
    auto comandi = [&] {
        QList<QByteArray> r;
        for (const QByteArray& f : b.ricevitore.ricevuti)
            if (f.size() < 9 || f[7] != '?') r << f;
        return r;
    };
    QList<int> codaDopoTimer;
    for (int t = 0; t < 600 && comandi().size() < attesi.size(); ++t) {
        if (t % 20 == 0 && b.st().codaComandi.NumVoci > 0) {
            b.comm->AttivaComandi();
            codaDopoTimer << b.st().codaComandi.NumVoci;
        }
        b.tick();
    }
    EXPECT_EQ(comandi(), attesi);
    // The exclusions, one after the other in the queue, leave on one timer tick.
    EXPECT_EQ(codaDopoTimer, (QList<int>{5, 2, 1, 0}));
    // The senders were called in the queue's order.
    EXPECT_EQ(b.chiavi.archivio, (QStringList{"op 1 2 0 OP01 105", "op 2 6 57 OP01 105", "op 1 6 57 OP01 105",
                                              "zona 1 3 2 9 OP01 105", "op 1 10 0 OP01 105"}));
}
