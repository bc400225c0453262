#include "base/PilaFinestre.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Key variables of a few windows, as the windows keep them.
struct Finestre {
    int16_t PerifericaEvento = -1, PerifericaComandi = -1, PerifericaScheda = -1;
    // Indexed directly by window id, so a registered id must lie between 0 and 22.
    bool aperta[23] = {};
    std::vector<int16_t> attivate;

    void registra(PilaFinestre& pila, int16_t id, int16_t* variabile) {
        aperta[id] = true;
        PilaFinestre::Finestra f;
        if (variabile) {
            // The callbacks keep the variable's address, so this object must stay where it is once
            // registered.
            f.chiave = [variabile] { return *variabile; };
            f.impostaChiave = [variabile](int16_t k) { *variabile = k; };
        }
        f.attiva = [this, id] {
            // Returning false tells the stack that the window is gone; only successful activations
            // are recorded.
            if (!aperta[id]) return false;
            attivate.push_back(id);
            return true;
        };
        pila.registra(id, f);
    }
};

class PilaProva : public ::testing::Test {
protected:
    void SetUp() override {
        w.registra(pila, finestre::Principale, nullptr);
        w.registra(pila, finestre::Ricezione, &w.PerifericaEvento);
        w.registra(pila, finestre::Comandi, &w.PerifericaComandi);
        w.registra(pila, finestre::Scheda, &w.PerifericaScheda);
        pila.PushFinestra(finestre::Principale, -1);
    }
    PilaFinestre pila;
    Finestre w;
};

TEST_F(PilaProva, AWindowWithItsOwnKeyKeepsIt) {
    w.PerifericaEvento = 4;
    pila.PushFinestra(finestre::Ricezione, -1);
    EXPECT_EQ(pila.chiave(2), 4);
    EXPECT_EQ(w.PerifericaEvento, 4);
}

TEST_F(PilaProva, AWindowOpenedWithoutKeyTakesTheOneBelow) {
    w.PerifericaEvento = 4;
    pila.PushFinestra(finestre::Ricezione, -1);
    w.PerifericaEvento = 7;   // the stack reads the windows' current variables
    pila.PushFinestra(finestre::Comandi, -1);
    EXPECT_EQ(pila.chiave(3), 7);
    EXPECT_EQ(w.PerifericaComandi, 7);
    EXPECT_EQ(pila.MappaFinestraTop(), 7);
    EXPECT_EQ(pila.IndiceFinestraValida(), 3);
}

TEST_F(PilaProva, PopActivatesTheWindowBelowAndDropsStaleOnes) {
    pila.PushFinestra(finestre::Ricezione, 3);
    pila.PushFinestra(finestre::Scheda, -1);
    pila.PushFinestra(finestre::Comandi, -1);
    w.aperta[finestre::Scheda] = false;   // closed without popping
    // Comandi is removed, Scheda refuses activation and is dropped too, then Ricezione accepts:
    // four entries become two.
    pila.PopFinestra();
    EXPECT_EQ(pila.conta(), 2);
    EXPECT_EQ(pila.id(2), finestre::Ricezione);
    EXPECT_EQ(w.attivate, (std::vector<int16_t>{finestre::Ricezione}));
}

TEST_F(PilaProva, AnIdWithoutAWindowDoesNothingAndAnEmptyStackIsHarmless) {
    pila.PushFinestra(8, -1);
    pila.AttivaFinestraTop();
    EXPECT_EQ(pila.conta(), 2);
    EXPECT_TRUE(w.attivate.empty());
    // Only two entries exist, so the last three calls act on an empty stack.
    for (int i = 0; i < 5; ++i) pila.TogliFinestra();
    EXPECT_EQ(pila.conta(), 0);
    pila.PopFinestra();
    EXPECT_EQ(pila.MappaFinestraTop(), -1);
    EXPECT_EQ(pila.IndiceFinestraValida(), -1);
}

TEST_F(PilaProva, TheArraysGrowOnePositionAtATimeAndNeverShrink) {
    // One entry from SetUp plus 19 pushes makes 20; the same id takes a new position each time.
    for (int i = 1; i < 20; ++i) pila.PushFinestra(finestre::Elenco, -1);
    EXPECT_EQ(pila.allocate(), 20);
    for (int i = 0; i < 20; ++i) pila.TogliFinestra();
    pila.PushFinestra(finestre::Principale, -1);
    EXPECT_EQ(pila.allocate(), 20);
}

} // namespace
} // namespace korb
