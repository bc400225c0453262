/*
 * Tests the relay outputs on a bench of simulated cards: their start, the logging of cards that
 * fail, and the steady, timed and blinking modes. InitRelvo runs before anything is switched,
 * since it clears the outputs and leaves each card its timers: TimInput reads the ports back into
 * Stato, TimRelvo times the timed relays and TimBlink flips the blinking ones. AccendiRelay
 * switches an output on and starts the timer that the point's flags ask for. The tests call the
 * timer handlers themselves, one call standing for one second, so nothing waits for real time.
 */
#include "devices/UsciteRelay.h"

#include "tests/devices/BancoSchede.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using Routine = SchedaIOSimulata::Routine;

// A card without a timer gives -1, which keeps it apart from a timer that exists but is stopped,
// 0.
int intervallo(Temporizzatore* t) { return t ? t->intervallo() : -1; }

// ---------------------------------------------------------------------------------------------
// The start of the cards

TEST(InitRelvo, EveryCardIsInitialisedEveryOutputEndsOffAndItsReadBackRunsEverySecond) {
    test::BancoSchede b;
    const int16_t a = b.scheda(1, "&H300", 0, 5);
    const int16_t c = b.scheda(3, "&H310", 1, 7);
    const int16_t senza = b.scheda(4, "&H320");
    b.sim(1).impostaPorta(0, 1, 0x81);   // what the cards held before the start
    b.sim(3).impostaPorta(1, 1282, 0x7F);
    b.uscite.InitRelvo();
    EXPECT_TRUE(b.tuttoSpento());
    // On this card each output is driven on and then off, so the ports end at 0 whatever they
    // held: port 1 started at 0x81. The text &H300 reaches the driver as 768.
    EXPECT_EQ(b.sim(1).chiamate(), (QStringList{"Inizializza 0 768 5", "ImpostaScheda 0", "ScriviPorta 0 255", "ScriviPorta 1 255",
                                                "ScriviPorta 2 255", "ScriviPorta 0 0", "ScriviPorta 1 0", "ScriviPorta 2 0"}));
    EXPECT_EQ(b.sim(3).chiamate().filter("ScriviPorta").size(), 6 + 18);
    EXPECT_EQ(b.sim(3).inizializzate().at(1).indirizzoBase, 784u);
    for (int16_t k : {a, c}) {
        EXPECT_EQ(intervallo(b.uscite.tim.TimInput(k)), 1000);
        EXPECT_EQ(intervallo(b.uscite.tim.TimBlink(k)), 0);
        EXPECT_EQ(intervallo(b.uscite.tim.TimRelvo(k)), 0);
    }
    EXPECT_EQ(intervallo(b.uscite.tim.TimInput(senza)), 0);   // nothing to read back
    EXPECT_EQ(b.uscite.tim.TimInput(0), nullptr);
}

TEST(InitRelvo, AFailingCardIsLoggedWithTheStartTextsAndTheOthersRun) {
    struct Caso {
        const char* nome;
        std::function<void(test::BancoSchede&)> guasto;   // on the first card's driver (type 1)
        int erroriInizializzazione;                      // "Error loading serial settings"
        int erroriInit;                                  // "Error InitRelvo"
        int letturaPrima;                                // TimInput of the first card
    };
    // A failed initialisation is logged but the outputs are still cleared, and if that works the
    // read-back runs at 1000. Failing to clear them is what leaves TimInput at 0. In the last row
    // the two type 1 cards give two initialisation entries, while "Error InitRelvo" is expected
    // once.
    const Caso casi[] = {
        {"initialisation", [](test::BancoSchede& b) { b.sim(1).falliscaRoutine(Routine::Inizializza); }, 1, 0, 1000},
        {"port writes", [](test::BancoSchede& b) { b.sim(1).falliscaRoutine(Routine::ScriviPorta); }, 0, 1, 0},
        {"selection", [](test::BancoSchede& b) { b.sim(1).falliscaRoutine(Routine::ImpostaScheda); }, 0, 1, 0},
        {"whole driver", [](test::BancoSchede& b) { b.sim(1).inutilizzabile(); }, 1, 1, 0},
        {"two cards of one driver", [](test::BancoSchede& b) {
             b.scheda(1, "&H330", 3);
             b.sim(1).inutilizzabile();
         }, 2, 1, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        test::CatturaLog log;
        test::BancoSchede b;
        const int16_t prima = b.scheda(1, "&H300", 0);
        const int16_t altra = b.scheda(2, "&H310", 0);
        k.guasto(b);
        b.uscite.InitRelvo();
        EXPECT_EQ(log.conta("Error loading serial settings"), k.erroriInizializzazione) << log.riassunto().toStdString();
        EXPECT_EQ(log.conta("Error InitRelvo"), k.erroriInit) << log.riassunto().toStdString();
        EXPECT_EQ(log.totale(), k.erroriInizializzazione + k.erroriInit) << log.riassunto().toStdString();
        EXPECT_EQ(intervallo(b.uscite.tim.TimInput(prima)), k.letturaPrima);
        EXPECT_EQ(intervallo(b.uscite.tim.TimInput(altra)), 1000);
        EXPECT_NE(b.uscite.tim.TimBlink(prima), nullptr);   // its timers exist all the same
        EXPECT_EQ(b.sim(2).chiamate().filter("ScriviPorta").size(), 6 + 6);
        // Logged at the start, the card is not logged again by what it is asked later.
        const int voci = log.totale();
        for (int i = 0; i < 5; ++i) {
            b.uscite.AccendiRelay(prima, 1);
            b.uscite.tim.TimInput_Timer(prima);
        }
        EXPECT_EQ(log.totale(), voci) << log.riassunto().toStdString();
    }
}

// A card that stops answering after the start, or whose read-back never works, is logged once
// for its read-back and once for its switches, not at every second; the other cards go on,
// and a card that answers again is logged again when it fails the next time.
TEST(TimInput, ACardThatKeepsFailingIsLoggedOnceAndTheOthersAreReadBack) {
    test::CatturaLog log;
    test::BancoSchede b;
    const int16_t guasta = b.scheda(1, "&H300", 0);
    const int16_t buona = b.scheda(2, "&H310", 0);
    b.uscite.InitRelvo();
    ASSERT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    b.sim(1).falliscaRoutine(Routine::LeggiPorta);
    b.sim(2).impostaPorta(0, 0, 1);
    for (int i = 0; i < 10; ++i) {
        b.uscite.tim.TimInput_Timer(guasta);
        b.uscite.tim.TimInput_Timer(buona);
    }
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(b.P(buona, 1).Stato, -1);

    b.sim(1).inutilizzabile();   // now every call fails, also the switches
    for (int i = 0; i < 5; ++i) {
        b.uscite.AccendiRelay(guasta, 1);
        b.uscite.SpegniRelay(guasta, 1);
        b.uscite.tim.TimInput_Timer(guasta);
    }
    // The one new entry is for the switches; the read-back has not succeeded since its own entry,
    // so it stays silent.
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();

    b.sim(1).inutilizzabile(false);
    b.sim(1).falliscaRoutine(Routine::LeggiPorta, false);
    // One good read-back between the two failures is what allows the next entry. Without this tick
    // the count would stay at 2.
    b.uscite.tim.TimInput_Timer(guasta);
    b.sim(1).inutilizzabile();
    b.uscite.tim.TimInput_Timer(guasta);
    b.uscite.tim.TimInput_Timer(guasta);
    EXPECT_EQ(log.totale(), 3) << log.riassunto().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Output modes, tick by tick

class ModiRelay : public ::testing::Test {
protected:
    // InitRelvo must run before relvo() and blink() are used, as they dereference the timers it
    // leaves. Its calls are dropped from the list so that a test sees just its own.
    void SetUp() override {
        c = b.scheda(1);
        b.uscite.InitRelvo();
        b.sim(1).svuotaChiamate();
    }
    void steady(int16_t r, int32_t secondi = 10) {
        b.P(c, r).FLed = -1;
        b.P(c, r).SLed = secondi;
    }
    void timed(int16_t r, int32_t secondi) {
        b.P(c, r).FLed = 0;
        b.P(c, r).TLed = -1;
        b.P(c, r).SLed = secondi;
    }
    // TLed is left as it stands. A point with both TLed and BLed set runs as timed, so call this
    // on a point that timed() has not touched.
    void blinking(int16_t r) {
        b.P(c, r).FLed = 0;
        b.P(c, r).BLed = -1;
    }
    bool acceso(int16_t r) { return b.acceso(c, r); }
    Temporizzatore& relvo() { return *b.uscite.tim.TimRelvo(c); }
    Temporizzatore& blink() { return *b.uscite.tim.TimBlink(c); }
    void tickRelvo(int n = 1) {
        for (int i = 0; i < n; ++i) b.uscite.tim.TimRelvo_Timer(c);
    }
    void tickBlink(int n = 1) {
        for (int i = 0; i < n; ++i) b.uscite.tim.TimBlink_Timer(c);
    }
    // The tick (1-based) at which the relay was seen off first, within `massimo` ticks.
    int spentoAlTick(int16_t r, int massimo) {
        // The check follows the tick, so a relay that goes off at the first tick gives 1; 0 means
        // it was still on after the last one.
        for (int t = 1; t <= massimo; ++t) {
            tickRelvo();
            if (!acceso(r)) return t;
        }
        return 0;
    }

    test::BancoSchede b;
    int16_t c = 0;
};

TEST_F(ModiRelay, ASteadyRelayIsNeverTouchedByTheTimersAlsoWithNegativeSeconds) {
    steady(1, -5);
    steady(2);
    timed(3, 2);
    blinking(4);
    for (int16_t r : {1, 2, 3, 4}) b.uscite.AccendiRelay(c, r);
    for (int i = 0; i < 6; ++i) {
        tickRelvo();
        tickBlink();
        EXPECT_TRUE(acceso(1) && acceso(2)) << "tick " << i + 1;
    }
    EXPECT_FALSE(acceso(3));
    EXPECT_EQ(b.P(c, 1).Contatore, 0);
    EXPECT_EQ(b.P(c, 1).Lampeggio, 0);
    b.uscite.SpegniRelay(c, 1);
    EXPECT_FALSE(acceso(1));
}

TEST_F(ModiRelay, TimedRelaysGoOnAtOnceAndOffAfterTheirSeconds) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int16_t, int32_t>> relay;   // relay, seconds
        std::vector<int> spenti;                          // the tick each goes off at
        bool ancheLampeggio = false;                      // BLed set as well
    };
    const Caso casi[] = {
        {"5 and 20 seconds together", {{1, 5}, {2, 20}}, {5, 20}},
        {"0 seconds", {{1, 0}}, {1}},
        {"negative seconds count as 0", {{1, -3}}, {1}},
        {"a relay also set to blink is timed", {{1, 2}}, {2}, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        b.uscite.InitRelvo();
        for (const auto& [r, s] : k.relay) {
            // The cases share one card, so what an earlier case left in the point has to go before
            // the relay is set up again.
            ClearPuntoRelay(b.P(c, r), r);
            timed(r, s);
            if (k.ancheLampeggio) b.P(c, r).BLed = -1;
        }
        for (const auto& [r, s] : k.relay) b.uscite.AccendiRelay(c, r);
        for (const auto& [r, s] : k.relay) EXPECT_TRUE(acceso(r));
        EXPECT_EQ(relvo().intervallo(), 1000);
        EXPECT_EQ(blink().intervallo(), 0);
        std::vector<int> spenti(k.relay.size(), 0);
        for (int t = 1; t <= 25; ++t) {
            tickRelvo();
            for (size_t i = 0; i < k.relay.size(); ++i)
                if (!spenti[i] && !acceso(k.relay[i].first)) spenti[i] = t;
            // In the first case relay 1 goes off at tick 5 and the timer runs on for relay 2,
            // stopping at tick 20. That tick is compared with spenti.back(), so a case must list
            // its longest relay last.
            if (relvo().intervallo() == 0) {
                EXPECT_EQ(t, k.spenti.back()) << "the timer stops with the last relay";
                break;
            }
        }
        EXPECT_EQ(spenti, k.spenti);
        EXPECT_EQ(relvo().intervallo(), 0);
        for (const auto& [r, s] : k.relay) EXPECT_EQ(b.P(c, r).Lampeggio, 0);
    }
}

TEST_F(ModiRelay, ATimedRelaySwitchedOnAgainStartsItsTimeAgain) {
    timed(1, 10);
    b.uscite.AccendiRelay(c, 1);
    tickRelvo(3);
    b.uscite.AccendiRelay(c, 1);
    // The count starts again at the second call, so the relay goes off 10 ticks after it, 13 after
    // the first; without the restart this would be 7.
    EXPECT_EQ(spentoAlTick(1, 15), 10);
}

TEST_F(ModiRelay, ARelaySwitchedOnWhileItsCardsTimerRunsJoinsItsRhythm) {
    timed(1, 5);
    timed(2, 1);
    b.uscite.AccendiRelay(c, 1);
    tickRelvo(2);
    b.uscite.AccendiRelay(c, 2);
    EXPECT_EQ(relvo().intervallo(), 1000);
    // Relay 2 gets no rhythm of its own: the third tick of the card's timer ends its 1 second,
    // however soon after switching on that tick falls.
    EXPECT_EQ(spentoAlTick(2, 5), 1);
    EXPECT_TRUE(acceso(1));
    EXPECT_EQ(relvo().intervallo(), 1000);   // relay 1 still counts
    EXPECT_EQ(spentoAlTick(1, 5), 2);   // at its fifth tick

    blinking(3);
    blinking(4);
    b.uscite.AccendiRelay(c, 3);
    tickBlink();   // phase -1: on
    // Relay 4 takes the phase of its card, so the next tick turns it off after a single tick,
    // while relay 3 has been on for two.
    b.uscite.AccendiRelay(c, 4);
    EXPECT_TRUE(acceso(3) && acceso(4));
    tickBlink();   // phase 0: both off, in step
    EXPECT_FALSE(acceso(3) || acceso(4));
    tickBlink();
    EXPECT_TRUE(acceso(3) && acceso(4));
}

TEST_F(ModiRelay, BlinkingRelaysBlinkInStepAndOneSwitchedOffStopsAtOnce) {
    for (int16_t r : {1, 9, 24}) {
        blinking(r);
        b.uscite.AccendiRelay(c, r);
        EXPECT_TRUE(acceso(r));   // on at once
    }
    EXPECT_EQ(blink().intervallo(), 1000);
    QStringList visti;
    auto stato = [&] { return QStringLiteral("%1%2%3").arg(acceso(1)).arg(acceso(9)).arg(acceso(24)); };
    for (int t = 1; t <= 6; ++t) {
        // The first tick sets the on phase, so the relays, on already, go dark at the second.
        // Relay 9 is switched off before tick 3, which is why the middle digit reads 0 from there
        // on.
        if (t == 3) b.uscite.SpegniRelay(c, 9);
        tickBlink();
        visti << stato();
    }
    EXPECT_EQ(visti, (QStringList{"111", "000", "101", "000", "101", "000"}));
    EXPECT_EQ(b.P(c, 9).Lampeggio, 0);

    for (int16_t r : {1, 24}) b.uscite.SpegniRelay(c, r);
    EXPECT_EQ(blink().intervallo(), 1000);
    // SpegniRelay leaves the timer running. The next tick still flips the phase and, with no relay
    // left to blink, sets the interval to 0, so the new phase lights nothing.
    const int16_t fase = b.S(c).FaseBlink;
    tickBlink();   // the first tick with nothing blinking stops the timer
    EXPECT_EQ(blink().intervallo(), 0);
    EXPECT_NE(b.S(c).FaseBlink, fase);
    EXPECT_FALSE(acceso(1) || acceso(24));
}

TEST_F(ModiRelay, StatoChangesOnlyAtTheNextReadBack) {
    steady(7);
    b.uscite.AccendiRelay(c, 7);
    EXPECT_TRUE(acceso(7));
    // Switching writes to the card but not to Stato, so until TimInput runs Stato shows the
    // previous reading.
    EXPECT_EQ(b.P(c, 7).Stato, 0);
    b.uscite.tim.TimInput_Timer(c);
    EXPECT_EQ(b.P(c, 7).Stato, -1);
    b.uscite.SpegniRelay(c, 7);
    EXPECT_EQ(b.P(c, 7).Stato, -1);
    b.uscite.tim.TimInput_Timer(c);
    EXPECT_EQ(b.P(c, 7).Stato, 0);
}

TEST_F(ModiRelay, SwitchingARelayThatIsOnAlreadyWritesNothing) {
    steady(2);
    b.uscite.AccendiRelay(c, 2);
    b.uscite.AccendiRelay(c, 2);
    b.uscite.SpegniRelay(c, 2);
    b.uscite.SpegniRelay(c, 2);
    // Relay 2 is bit 1 of port 0, so on writes 2 and off writes 0. The two repeated calls find the
    // bit as wanted and add no write.
    EXPECT_EQ(b.sim(1).chiamate().filter("ScriviPorta"), (QStringList{"ScriviPorta 0 2", "ScriviPorta 0 0"}));
}

} // namespace
} // namespace korb
