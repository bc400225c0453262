// The server's end of a terminal's link request (104) and ready message (114).
#include "network/HandshakeTerminali.h"
#include "platform/Testi.h"
#include "tests/lines/TerminaliDiProva.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

class HandshakeTerminaliTest : public ::testing::Test, public test::TerminaliDiProva {
protected:
    // Station 1 is local terminal 2 and station 2 is remote terminal 9, each with one panel. The
    // closing chiamate() empties the record, so the tests do not see calls made during set-up.
    void SetUp() override {
        Testi::istanza().Init(650, t.cartella.percorso());
        Testi::istanza().SetLingua(1);
        ter = lineaTER({2, 9}, {9});
        t.avvia();
        assegna(ter, 1, {pannello(1, 5)});
        assegna(ter, 2, {pannello(1, 6)});
        chiamate();
    }
    // Builds the header the station would send, with server 1 and its own terminal number, and
    // returns only the calls this message caused. The handler must report success even when it
    // refuses the station.
    QStringList manda(int16_t stazione, int16_t codice) {
        const MessaggioServizio m{1, stazione == 1 ? int16_t(2) : int16_t(9), codice, 0, 0, {}};
        EXPECT_TRUE(handshake.ComunicazioneCollegamento(int16_t(ter), stazione, m).ok());
        return chiamate();
    }
    // Counts the login entries of terminal 01-02 alone, which is station 1.
    int accessi() const {
        const QString testo = Testi::istanza().Testo(541) + QStringLiteral(" 01-02");
        int n = 0;
        for (const VoceLog& v : log.voci()) n += v.testo == testo;
        return n;
    }

    test::CatturaLog log;
    int ter = 0;
    HandshakeTerminali handshake{{t.cfg, t.link, terminali, diritti}};
};

// A refusal first sends a list without entries, then code 105.
const QStringList ListaVuotaE105{"1/1 InizioLista", "1/1 FineLista", "1/1 Invia(Q010010500000)"};
const QStringList Lista{"1/1 InizioLista", "1/1 VoceLista(1,5,14:0519122026)", "1/1 FineLista"};

// occupato marks a station whose request was accepted and whose ready message is still awaited. A
// refusal leaves it at 0; acceptance sets it to -1, and while it stays so another 104 is ignored.
TEST_F(HandshakeTerminaliTest, ALinkRequestIsRefusedAcceptedOrIgnoredWhileOneWaits) {
    S(ter, 1).abilitato = 0;
    EXPECT_EQ(manda(1, 104), ListaVuotaE105);
    EXPECT_EQ(S(ter, 1).occupato, 0);

    S(ter, 1).abilitato = -1;
    // Leftovers of an earlier session, set so the test can prove that a new request wipes them
    // before answering 116.
    S(ter, 1).operatoreLoggato = -1;
    S(ter, 1).connesso = -1;
    S(ter, 1).pwdOperatore = QStringLiteral("x");
    EXPECT_EQ(manda(1, 104), QStringList{"1/1 Invia(Q010011600000)"});
    EXPECT_EQ(S(ter, 1).occupato, -1);
    EXPECT_EQ(S(ter, 1).connesso, 0);
    EXPECT_EQ(S(ter, 1).operatoreLoggato, 0);
    EXPECT_TRUE(S(ter, 1).pwdOperatore.isEmpty());
    // A second request before the ready message gets no answer.
    EXPECT_EQ(manda(1, 104), QStringList{});
}

TEST_F(HandshakeTerminaliTest, ReadyOnAServerWithoutOperatorsLogsALocalTerminalInWithItsList) {
    // The state an accepted 104 leaves behind, so the ready message can be tested alone.
    S(ter, 1).occupato = -1;
    // Code 142 must go out before the panel list.
    EXPECT_EQ(manda(1, 114), QStringList{"1/1 Invia(Q010014200000)"} + Lista);
    EXPECT_EQ(S(ter, 1).operatoreLoggato, -1);
    EXPECT_EQ(S(ter, 1).connesso, -1);
    EXPECT_EQ(S(ter, 1).occupato, 0);
    EXPECT_EQ(accessi(), 1);
    // Already logged in: the answer and the list again, not a second login.
    EXPECT_EQ(manda(1, 114), QStringList{"1/1 Invia(Q010014200000)"} + Lista);
    EXPECT_EQ(accessi(), 1);
}

TEST_F(HandshakeTerminaliTest, ReadyAsksForALoginOrIsRefused) {
    struct Caso {
        const char* nome;
        int16_t stazione;
        bool operatori, abilitato;
        QStringList atteso;
    } casi[] = {
        {"a remote terminal on a server without operators", 2, false, true, {"1/2 Invia(Q010014500000)"}},
        {"a local terminal where operators exist", 1, true, true, {"1/1 Invia(Q010014500000)"}},
        {"a disabled station", 1, false, false, ListaVuotaE105},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        diritti.operatori = c.operatori;
        S(ter, c.stazione).abilitato = c.abilitato ? -1 : 0;
        // Starts as logged in, so the 0 expected below can only come from the ready message
        // clearing it before the login is asked for with 145.
        S(ter, c.stazione).operatoreLoggato = -1;
        EXPECT_EQ(manda(c.stazione, 114), c.atteso);
        if (c.abilitato) {
            EXPECT_EQ(S(ter, c.stazione).operatoreLoggato, 0);
        }
    }
    EXPECT_EQ(accessi(), 0);
}

// The line has stations 1 and 2, so 0, 3 and -1 fall outside it on both sides. They count as
// success, not as an error. Code 104 is used because on a valid station it would change occupato
// and send an answer.
TEST_F(HandshakeTerminaliTest, NoStationOrAnotherLineChangesNothing) {
    const Schedino prima = S(ter, 1);
    const MessaggioServizio m{1, 2, 104, 0, 0, {}};
    for (int16_t s : {0, 3, -1}) EXPECT_TRUE(handshake.ComunicazioneCollegamento(int16_t(ter), s, m).ok());
    EXPECT_TRUE(handshake.ComunicazioneCollegamento(int16_t(ter + 1), 1, m).ok());
    EXPECT_TRUE(chiamate().isEmpty());
    EXPECT_EQ(S(ter, 1).occupato, prima.occupato);
}

} // namespace
} // namespace korb
