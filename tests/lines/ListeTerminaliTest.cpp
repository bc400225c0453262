// The panel lists a server sends its terminals, and the link it offers a terminal nobody is
// logged in on.
#include "lines/ListeTerminali.h"
#include "tests/lines/TerminaliDiProva.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Compares the link calls recorded as text, each opening with line/station, and the station fields
// left behind, with what a terminal should be sent. The fixture starts one terminal line and adds
// two panels of service 1, codes 5 and 7, whose keys a and b the tests put in a station's
// assignments. For an enabled station with assignments, a logged-in operator then decides between
// the list and the offer of the link.
class ListeTerminaliTest : public ::testing::Test, public test::TerminaliDiProva {
protected:
    void SetUp() override {
        ter = lineaTER({2});
        t.avvia();
        a = pannello(1, 5, {}, QStringLiteral("14:0519122026"));
        b = pannello(1, 7, {}, QStringLiteral("09:3001022026"));
        // Takes the calls recorded during the set-up, so that a test's exact list holds its own
        // calls alone.
        chiamate();
    }
    int ter = 0;
    int16_t a = 0, b = 0;
};

TEST_F(ListeTerminaliTest, EachStationGetsItsListOrTheLinkOfferedByWhoIsLoggedIn) {
    struct Caso {
        const char* nome;
        bool abilitato, pannelli, operatore;
        QStringList chiamate;
        int16_t occupato, numPerif;
    } casi[] = {
        {"panels, nobody logged in: the link is offered", true, true, false,
         {"1/1 Collega(0,0)", "1/1 Invia(Q010011600000)"}, -1, 1},
        {"panels and an operator: the list, the blanked entries left out", true, true, true,
         {"1/1 InizioLista", "1/1 VoceLista(1,5,14:0519122026)", "1/1 VoceLista(1,7,09:3001022026)", "1/1 FineLista"}, 0, 1},
        {"no panels, an operator: an empty list", true, false, true, {"1/1 InizioLista", "1/1 FineLista"}, 0, 0},
        {"no panels, nobody: nothing, and the line is never ticked", true, false, false, {}, 0, 0},
        {"a disabled station gets nothing", false, true, false, {}, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Schedino& st = S(ter, 1);
        st.abilitato = c.abilitato ? -1 : 0;
        st.operatoreLoggato = c.operatore ? -1 : 0;
        // The cases share one station, so these fields are set afresh; connesso and the password
        // are filled to show that the offer clears them.
        st.occupato = 0;
        st.connesso = -1;
        st.pwdOperatore = QStringLiteral("x");
        st.numPerTerminale = 0;
        // A case without panels leaves listaPerTerminale as it is and relies on numPerTerminale
        // being 0.
        if (c.pannelli) {
            assegna(ter, 1, {a});
            st.listaPerTerminale.ridimensiona(4);
            st.listaPerTerminale[2] = {0, 0, 0};      // not found at load
            st.listaPerTerminale[3] = {-1, -1, -1};   // deleted
            st.listaPerTerminale[4] = {7, 1, b};
            // All four entries are counted, blanked ones included; codes 5 and 7 alone are listed,
            // and numPerif ends at 1, so it does not count panels.
            st.numPerTerminale = 4;
        }
        t.stato(ter).numPerif = 0;
        terminali.InviaTerminalsLista(int16_t(ter), 1);
        EXPECT_EQ(chiamate(), c.chiamate);
        EXPECT_EQ(st.occupato, c.occupato);
        EXPECT_EQ(t.stato(ter).numPerif, c.numPerif);
        if (c.occupato) {
            EXPECT_EQ(st.connesso, 0);
            EXPECT_TRUE(st.pwdOperatore.isEmpty());
        }
    }
}

TEST_F(ListeTerminaliTest, AtStartOnlyTheFirstTerminalLineIsServedWithItsIndicatorOff) {
    // The second line also has a panel assigned, so only its position keeps it from being served.
    const int seconda = lineaTER({3});
    assegna(ter, 1, {a});
    assegna(seconda, 1, {b});
    t.comm.ImpostaIndicatore(ter, 13);
    terminali.InviaTerminalsListaTutte();
    EXPECT_EQ(chiamate(), (QStringList{"1/1 Collega(0,0)", "1/1 Invia(Q010011600000)"}));
    EXPECT_EQ(t.comm.Indicatore(ter), indicatore::Spento);
    EXPECT_EQ(S(seconda, 1).occupato, 0);
}

// A panel taken from a terminal's assignments (the panel was deleted) sends that terminal
// its list again, through the hook the lines' module connects.
TEST_F(ListeTerminaliTest, APanelTakenFromATerminalTellsWhichStationChanged) {
    lineaTER({3});
    assegna(ter, 1, {a, b});
    QList<std::pair<int, int>> cambiate;
    vista.TerminaleCambiato = [&](int l, int s) { cambiate << std::pair{l, s}; };
    vista.TogliDaTerminale(ter, 1, 1, 9);   // not assigned
    EXPECT_TRUE(cambiate.isEmpty());
    vista.TogliDaTerminale(ter, 1, 1, 5);
    EXPECT_EQ(cambiate, (QList<std::pair<int, int>>{{ter, 1}}));
    // The entry is blanked in place with -1, the form the list skips.
    EXPECT_EQ(S(ter, 1).listaPerTerminale[1], (PerTerminale{-1, -1, -1}));
}

} // namespace
} // namespace korb
