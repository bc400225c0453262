/*
 * Drives the relay card layer against simulated drivers and compares the exact calls it makes. A
 * test that needs cards builds its own BancoSchede, adds them with scheda(), calls b.schede and
 * then reads b.sim(type), where the calls stand as text such as "ScriviPorta 1 167". The first
 * access to a card puts a selection ahead of the port calls, so the order of accesses decides what
 * the lists hold. svuotaChiamate() drops the calls so far but leaves the card selected.
 */
#include "devices/SchedeIO.h"

#include "tests/devices/BancoSchede.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::BancoSchede;

// The Tipo 3 card holds 144 points on six groups; each point is one bit of one port.
TEST(SchedeIO, EachPointSwitchesItsOwnBitOfItsOwnPort) {
    struct Caso {
        int16_t punto;
        int32_t porta;   // group * 256 + port
        int32_t valore;  // 2 to the bit
    };
    // Points count from 1, eight to a port and three ports to a group. Point 144 has index 143:
    // 143 / 24 gives group 5 with 23 left over, which is port 2, bit 7, so the port is 5 * 256 + 2
    // = 1282 and the value 128.
    const Caso casi[] = {{1, 0, 1}, {9, 1, 1}, {24, 2, 128}, {25, 256, 1}, {144, 1282, 128}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.punto);
        BancoSchede b;
        const int16_t c = b.scheda(3, "&H300", 4);
        ASSERT_TRUE(b.schede.SetBitRelay(c, "&H300", k.punto).ok());
        EXPECT_EQ(b.sim(3).chiamate(), (QStringList{"ImpostaScheda 4", QStringLiteral("LeggiPorta %1").arg(k.porta),
                                                    QStringLiteral("ScriviPorta %1 %2").arg(k.porta).arg(k.valore)}));
        b.sim(3).svuotaChiamate();
        // The simulated port still holds the bit written above, so clearing point 24 reads 128 and
        // writes 0. No ImpostaScheda comes back, since the card stays selected.
        ASSERT_TRUE(b.schede.ClearBitRelay(c, "&H300", k.punto).ok());
        EXPECT_EQ(b.sim(3).chiamate(),
                  (QStringList{QStringLiteral("LeggiPorta %1").arg(k.porta), QStringLiteral("ScriviPorta %1 0").arg(k.porta)}));
    }
    // The read-back goes the other way: every bit of every port lands on its own point.
    for (int n = 1; n <= 144; ++n) {
        const PosizionePunto p = PosizioneDi(n);
        // Getting n back for each n proves that no two points share a place. The round trip could
        // also hold with ports or bits numbered too high, hence the two bounds below.
        ASSERT_EQ(PuntoDi(p.gruppo, p.porta, p.bit), n);
        ASSERT_LE(p.porta, 2);
        ASSERT_LE(p.bit, 7);
    }
}

TEST(SchedeIO, OnlyAChangedBitIsWrittenAndThePortsOtherPointsKeepTheirState) {
    BancoSchede b;
    const int16_t c = b.scheda(1);
    b.sim(1).impostaPorta(0, 1, 0b10100101);   // port B: points 9, 11, 14 and 16 on

    ASSERT_TRUE(b.schede.SetBitRelay(c, "&H300", 9).ok());      // already on
    ASSERT_TRUE(b.schede.ClearBitRelay(c, "&H300", 10).ok());   // already off
    EXPECT_EQ(b.sim(1).chiamate(), (QStringList{"ImpostaScheda 0", "LeggiPorta 1", "LeggiPorta 1"}));

    ASSERT_TRUE(b.schede.SetBitRelay(c, "&H300", 10).ok());
    ASSERT_TRUE(b.schede.ClearBitRelay(c, "&H300", 11).ok());
    EXPECT_EQ(b.sim(1).porta(0, 1), 0b10100011);
    // Starting from 165, point 10 is bit 1 and adds 2, giving 167; point 11 is bit 2 and takes off
    // 4, giving 163.
    EXPECT_EQ(b.sim(1).chiamate().filter("ScriviPorta"), (QStringList{"ScriviPorta 1 167", "ScriviPorta 1 163"}));
}

TEST(SchedeIO, ACardIsSelectedOnlyWhenTheAddrLedTextChanges) {
    BancoSchede b;
    const int16_t a = b.scheda(1, "&H300", 0);
    const int16_t gemella = b.scheda(1, "&H300", 1);   // one text, so one card for selection
    const int16_t altra = b.scheda(1, "&H310", 2);
    // The text differs from the previous one at the first, fourth and sixth access, hence three
    // selections. The twin has another board number, but its text equals the current one, so it
    // causes none.
    for (int16_t c : {a, gemella, a, altra, altra, a}) ASSERT_TRUE(b.schede.SetBitRelay(c, b.S(c).AddrLed, 1).ok());
    EXPECT_EQ(b.sim(1).chiamate().filter("ImpostaScheda"), (QStringList{"ImpostaScheda 0", "ImpostaScheda 2", "ImpostaScheda 0"}));
    // The twin's writes went to the card the driver held current.
    EXPECT_EQ(b.sim(1).porta(1, 0), 0);
    EXPECT_EQ(b.schede.UltimaSchedaSelezionata, QString("&H300"));
}

TEST(SchedeIO, ACardIsInitialisedOncePerTextAlsoWhenTheTextIsEmpty) {
    BancoSchede b;
    const int16_t c = b.scheda(2, "", 3, 7);
    ASSERT_TRUE(b.schede.InizializzaSchedaIO(c, "").ok());
    ASSERT_TRUE(b.schede.InizializzaSchedaIO(c, "").ok());
    // Initialising does not select the card; this read does, which gives the second call of the
    // expected pair. mid(0, 2) leaves out the port reads after it.
    ASSERT_TRUE(b.schede.LeggiSchedaIO(c).ok());
    EXPECT_EQ(b.sim(2).chiamate().mid(0, 2), (QStringList{"Inizializza 3 0 7", "ImpostaScheda 3"}));
    b.sim(2).svuotaChiamate();
    ASSERT_TRUE(b.schede.InizializzaSchedaIO(c, "&H200").ok());   // a new text initialises again
    ASSERT_TRUE(b.schede.InizializzaSchedaIO(c, "&H200").ok());
    EXPECT_EQ(b.sim(2).chiamate(), (QStringList{"Inizializza 3 512 7"}));
}

TEST(SchedeIO, TheBaseAddressIsTheNumberOfTheAddrLedText) {
    // Spaces, tabs and line ends are dropped wherever they stand, and reading stops at the first
    // character that is no digit of the base: &H30G0 gives hex 30, 48, and &O1408 gives octal 140,
    // 96. A value above 32 bits gives 0 instead of wrapping, while leading zeros do not count as
    // overflow.
    const std::pair<const char*, uint32_t> casi[] = {
        {"&H300", 768},       {"768", 768},          {"&O1400", 768},       {"&h300", 768},
        {" & H 3 0 0 ", 768}, {"\t7 68\n", 768},     {"768abc", 768},       {"&H30G0", 48},
        {"&O1408", 96},       {"", 0},               {"   ", 0},            {"abc", 0},
        {"&H", 0},            {"-768", 0},           {"&X300", 0},          {"4294967295", 4294967295u},
        {"4294967296", 0},    {"&HFFFFFFFF", 4294967295u}, {"&H100000000", 0}, {"&H000000000300", 768},
    };
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(IndirizzoBase(testo), atteso) << '"' << testo << '"';

    BancoSchede b;
    const int16_t c = b.scheda(1, "&O1400", 2, 9);
    ASSERT_TRUE(b.schede.InizializzaSchedaIO(c, "&O1400").ok());
    EXPECT_EQ(b.sim(1).chiamate(), (QStringList{"Inizializza 2 768 9"}));
}

TEST(SchedeIO, ACardOfAnotherTypeHasNoPointAndGetsNoCall) {
    test::CatturaLog log;
    BancoSchede b;
    const int16_t c = b.scheda(4);
    EXPECT_EQ(b.S(c).NumPunti, 0);
    EXPECT_EQ(b.S(c).Punti.Num(), 0);
    // For a card without points these five report success and do nothing. Naming a point is
    // different: SetBitRelay must fail, and that refusal is the single log entry counted at the
    // end.
    for (const Esito& e : {b.schede.InizializzaSchedaIO(c, "&H300"), b.schede.SelezionaSchedaIO(c, "&H300"),
                           b.schede.LeggiSchedaIO(c), b.schede.AccendiUsciteSchedaIO(c, "&H300"),
                           b.schede.SpegniUsciteSchedaIO(c, "&H300")})
        EXPECT_TRUE(e.ok());
    EXPECT_FALSE(b.schede.SetBitRelay(c, "&H300", 1).ok());   // it has no point 1
    for (int16_t t : {1, 2, 3}) EXPECT_TRUE(b.sim(t).chiamate().isEmpty());
    // Nothing was selected in a driver, so a card of a real type with the same text still is.
    EXPECT_FALSE(b.schede.UltimaSchedaSelezionata.has_value());
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
}

TEST(SchedeIO, ReadBackGivesEveryPointTheBitOfItsPort) {
    BancoSchede b;
    const int16_t c = b.scheda(2, "&H300", 1);
    b.P(c, 5).Stato = -1;   // stale: the card holds it off
    b.sim(2).impostaPorta(1, 0, 0b00000001);     // point 1
    b.sim(2).impostaPorta(1, 2, 0b10000000);     // point 24
    b.sim(2).impostaPorta(1, 257, 0b10000001);   // points 33 and 40
    ASSERT_TRUE(b.schede.LeggiSchedaIO(c).ok());
    QList<int> accesi;
    for (int16_t r = 1; r <= 48; ++r)
        if (b.P(c, r).Stato == -1) accesi << r;
        else EXPECT_EQ(b.P(c, r).Stato, 0);
    EXPECT_EQ(accesi, (QList<int>{1, 24, 33, 40}));
    EXPECT_EQ(b.sim(2).chiamate(), (QStringList{"ImpostaScheda 1", "LeggiPorta 0", "LeggiPorta 1", "LeggiPorta 2",
                                                "LeggiPorta 256", "LeggiPorta 257", "LeggiPorta 258"}));
}

TEST(SchedeIO, AllOnReachesTheFirstGroupsAndAllOffEveryGroup) {
    struct Caso {
        int16_t tipo;
        QStringList accese;   // ports written 255
        int spente;           // ports written 0
    };
    // All on stops after the second group: on type 3 that is points 1 to 48 of 144. All off writes
    // all 18 ports, so it also clears points that all on does not reach.
    const Caso casi[] = {{1, {"0", "1", "2"}, 3},
                         {2, {"0", "1", "2", "256", "257", "258"}, 6},
                         {3, {"0", "1", "2", "256", "257", "258"}, 18}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.tipo);
        BancoSchede b;
        const int16_t c = b.scheda(k.tipo);
        ASSERT_TRUE(b.schede.AccendiUsciteSchedaIO(c, "&H300").ok());
        QStringList accese;
        for (const QString& ch : b.sim(k.tipo).chiamate().filter("ScriviPorta")) accese << ch.split(' ').at(1);
        EXPECT_EQ(accese, k.accese);
        b.sim(k.tipo).svuotaChiamate();
        ASSERT_TRUE(b.schede.SpegniUsciteSchedaIO(c, "&H300").ok());
        // The card is current already, so only the writes.
        EXPECT_EQ(b.sim(k.tipo).chiamate().size(), k.spente);
        for (const QString& ch : b.sim(k.tipo).chiamate()) EXPECT_TRUE(ch.startsWith("ScriviPorta") && ch.endsWith(" 0")) << ch.toStdString();
        EXPECT_TRUE(b.tuttoSpento());
    }
}

TEST(SchedeIO, AFailedSelectionIsTriedAgainAtTheNextAccess) {
    BancoSchede b;
    const int16_t c = b.scheda(1, "&H300", 6);
    b.sim(1).falliscaRoutine(SchedaIOSimulata::Routine::ImpostaScheda);
    EXPECT_EQ(b.schede.SetBitRelay(c, "&H300", 1).numero, SchedaIOSimulata::ErroreDriver);
    EXPECT_EQ(b.sim(1).chiamate(), QStringList{"ImpostaScheda 6"});   // nothing written to another card
    b.sim(1).falliscaRoutine(SchedaIOSimulata::Routine::ImpostaScheda, false);
    // The failed attempt must not leave the text stored as the selected one; otherwise this call
    // would skip the selection and write to whichever card the driver held.
    ASSERT_TRUE(b.schede.SetBitRelay(c, "&H300", 1).ok());
    EXPECT_EQ(b.sim(1).schedaCorrente(), 6);
    EXPECT_TRUE(b.acceso(c, 1));
}

TEST(SchedeIO, APointOutsideTheCardIsRefusedAndLogged) {
    test::CatturaLog log;
    BancoSchede b;
    const int16_t c = b.scheda(1);
    // The card has 24 points, so 0 and 25 lie just outside. The check comes before the selection,
    // which is why the driver sees no call at all.
    for (int16_t punto : {0, 25, -1}) EXPECT_FALSE(b.schede.SetBitRelay(c, "&H300", punto).ok());
    EXPECT_FALSE(b.schede.ClearBitRelay(2, "&H300", 1).ok());   // no card 2
    EXPECT_TRUE(b.sim(1).chiamate().isEmpty());
    EXPECT_EQ(log.totale(), 4) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
