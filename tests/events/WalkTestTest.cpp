// The walk test through its window's model: starting, zones reported and ticked by hand,
// ending, several tests at once, the ways of opening and leaving the window.
#include "tests/events/BancoWalkTest.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

struct WalkTestProva : test::BancoWalkTest, ::testing::Test {
    // Opens the window for the key and starts its test; the strings it queued are dispatched.
    void avvia(int16_t k) {
        ASSERT_TRUE(modello.Apri(k));
        ASSERT_TRUE(modello.IniziaWalkTestButton_Click());
        dispatch();
    }
    void seleziona(int16_t k) {
        for (int i = 0; i < int(modello.Schede().size()); ++i)
            if (modello.Schede()[size_t(i)].chiave == k) modello.OnWalkTest_Click(i);
    }
    // A zone alarm of the status decoders.
    int16_t allarme(int16_t k, int32_t z, int16_t tipo = 12) { return filtro.FiltroDuplicati(OraBanco, k, tipo, z); }
    test::CatturaLog log;
};

TEST_F(WalkTestProva, ATestStartsWithItsCommandTicksOffTheReportedZonesAndEndsWithoutOne) {
    ASSERT_TRUE(modello.Apri(1));
    EXPECT_EQ(modello.Label2(), "Centrale 10");
    EXPECT_TRUE(modello.controlli().Inizia);
    EXPECT_TRUE(modello.controlli().IniziaAbilitato);
    EXPECT_FALSE(modello.controlli().Termina);
    EXPECT_TRUE(modello.Schede().empty());

    ASSERT_TRUE(modello.IniziaWalkTestButton_Click());
    EXPECT_EQ(comandi(), QStringList{"C001100000"});   // command 10, parameter 0, no operator
    EXPECT_EQ(dispatch(), QStringList{"N340010000000"});
    EXPECT_EQ(archivio.righe, QStringList{"10 34 0"});
    EXPECT_EQ(ricezione.chiamate, QStringList{"+8/1"});
    EXPECT_EQ(S(1).WalkTest, -1);
    EXPECT_EQ(S(1).TestCompleto, 0);
    ASSERT_EQ(modello.Schede().size(), 1u);
    EXPECT_EQ(modello.Schede()[0].Key(), "Key1");
    EXPECT_EQ(modello.GetTabSelezionato(), std::make_pair(1, int16_t(1)));
    EXPECT_FALSE(modello.controlli().Inizia);
    EXPECT_TRUE(modello.controlli().Termina);
    EXPECT_EQ(zoneDi(0), (QStringList{"Ingresso", "Corridoio", "Magazzino", "Ufficio"}));   // no free entry
    EXPECT_TRUE(zoneDi(1).isEmpty());

    // Reported zones raise nothing and move to the tested list; a zone beyond the table is
    // not marked; the last one completes the test.
    for (int32_t z : {4, 4, 9, 1, 2}) EXPECT_EQ(allarme(1, z), 0) << z;
    EXPECT_EQ(coda.NumVoci(), 0);
    EXPECT_EQ(zoneDi(0), QStringList{"Ufficio"});
    EXPECT_EQ(zoneDi(1), (QStringList{"Ingresso", "Corridoio", "Magazzino"}));
    EXPECT_EQ(S(1).TestCompleto, 0);
    EXPECT_EQ(allarme(1, 5, 14), 0);
    EXPECT_EQ(S(1).TestCompleto, -1);
    EXPECT_TRUE(modello.controlli().Label1);   // "all zones tested"
    EXPECT_FALSE(modello.controlli().WalkZone0);
    EXPECT_EQ(archivio.righe.size(), 1);

    ASSERT_TRUE(modello.FineWalkTest());
    EXPECT_EQ(dispatch(), (QStringList{"R340010000000", "N350010000000"}));
    EXPECT_EQ(archivio.righe, (QStringList{"10 34 0", "10 35 0"}));
    EXPECT_EQ(ricezione.chiamate, (QStringList{"+8/1", "-8/1"}));
    EXPECT_TRUE(comandi().isEmpty());
    EXPECT_TRUE(mittente.inviati.isEmpty());
    for (int z : {1, 2, 4, 5}) EXPECT_EQ(mark(1, z), 0) << z;
    EXPECT_EQ(S(1).WalkTest, 0);
    EXPECT_EQ(S(1).TestCompleto, 0);
    EXPECT_EQ(eventi.NumRighe(), 0);
    EXPECT_TRUE(modello.Schede().empty());
    EXPECT_TRUE(modello.controlli().Inizia);   // the key can be tested again
    // The key's zone alarms are raised again.
    EXPECT_EQ(allarme(1, 4), -1);
}

TEST_F(WalkTestProva, DuringATestAnOpenZoneSetsNotReadySilentlyWhileFaultsAndDisablingGoTheirOwnWay) {
    avvia(1);
    ricezione.chiamate.clear();
    EXPECT_EQ(allarme(1, 2, 3), 0);
    EXPECT_EQ(S(1).Evento2, -1);
    EXPECT_EQ(ricezione.chiamate, QStringList{"+1/1"});
    EXPECT_EQ(mark(1, 2), -1);
    EXPECT_EQ(allarme(1, 4, 3), 0);   // not ready already: told once
    EXPECT_EQ(ricezione.chiamate, QStringList{"+1/1"});
    EXPECT_EQ(coda.NumVoci(), 0);

    // A panel fault is reported with zone 1: it is raised, and zone 1 stays to test.
    EXPECT_EQ(allarme(1, 1, 9), -1);
    EXPECT_EQ(mark(1, 1), 0);
    // Disabling a zone is no report of it: nothing is disabled and nothing marked.
    EXPECT_FALSE(disabilita.DisabilitaZona(1, 5));
    EXPECT_EQ(mark(1, 5), 0);
    EXPECT_EQ(S(1).NumDisabilitate, 0);
    EXPECT_EQ(coda.NumVoci(), 0);
}

TEST_F(WalkTestProva, WithTwoTestsEachTabShowsAndMarksItsOwnKey) {
    avvia(1);
    avvia(2);
    ASSERT_EQ(modello.Schede().size(), 2u);
    EXPECT_EQ(modello.GetTabSelezionato().second, 2);   // the test just started
    // A sector key lists the zones of its sector only.
    EXPECT_EQ(zoneDi(0), (QStringList{"Cassa", "Caveau", "Atrio", "Sala"}));

    seleziona(1);
    EXPECT_EQ(zoneDi(0), (QStringList{"Ingresso", "Corridoio", "Magazzino", "Ufficio"}));
    ASSERT_TRUE(modello.SegnaZoneTestate({1}));
    EXPECT_EQ(mark(1, 2), -1);
    EXPECT_EQ(mark(2, 2), 0);

    seleziona(2);
    ASSERT_TRUE(modello.SegnaZoneTestate({0, 3}));
    EXPECT_EQ(zoneDi(1), (QStringList{"Cassa", "Sala"}));
    EXPECT_EQ(mark(2, 1), -1);
    EXPECT_EQ(mark(2, 4), -1);
    EXPECT_EQ(mark(1, 1), 0);
    // A report for the other tab's key leaves these lists alone.
    EXPECT_EQ(allarme(1, 4), 0);
    EXPECT_EQ(zoneDi(1), (QStringList{"Cassa", "Sala"}));
    EXPECT_EQ(mark(1, 4), -1);
    // Zones of the other sector are not the key's: the test completes without them.
    for (int z : {2, 3}) EXPECT_EQ(allarme(2, z), 0);
    EXPECT_EQ(S(2).TestCompleto, -1);

    // Ending the selected tab's test leaves the other running, its tab selected.
    ASSERT_TRUE(modello.FineWalkTest());
    EXPECT_EQ(dispatch(), (QStringList{"R340020000000", "N350020000000"}));
    ASSERT_EQ(modello.Schede().size(), 1u);
    EXPECT_EQ(modello.GetTabSelezionato(), std::make_pair(1, int16_t(1)));
    EXPECT_EQ(zoneDi(1), (QStringList{"Corridoio", "Magazzino"}));
    EXPECT_EQ(S(1).WalkTest, -1);
}

TEST_F(WalkTestProva, WrongSelectionsBeepAndChangeNothing) {
    struct Caso {
        const char* nome;
        bool test;                  // a test runs on key 1 (its tab selected)
        int lista;                  // 0 ticking, 1 testing again
        std::vector<int> righe;
    };
    const Caso casi[] = {
        {"ticking nothing selected", true, 0, {}},
        {"ticking a row that is not there", true, 0, {7}},
        {"testing again with nothing tested", true, 1, {0}},
        {"ticking without a tab", false, 0, {0}},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(modello.Apri(1));
        if (c.test) ASSERT_TRUE(modello.IniziaWalkTestButton_Click());
        const QStringList prima0 = zoneDi(0), prima1 = zoneDi(1);
        const int beep = avvisi.beep;
        EXPECT_FALSE(c.lista == 0 ? modello.SegnaZoneTestate(c.righe) : modello.RipetiZoneTest(c.righe)) << c.nome;
        EXPECT_EQ(avvisi.beep, beep + 1) << c.nome;
        EXPECT_EQ(zoneDi(0), prima0) << c.nome;
        EXPECT_EQ(zoneDi(1), prima1) << c.nome;
        for (int z : {1, 2, 4, 5}) EXPECT_EQ(mark(1, z), 0) << c.nome;
        if (c.test) modello.FineWalkTest();
        modello.ChiudiButton_Click();
    }
}

TEST_F(WalkTestProva, TestingAgainPutsTheZonesBackAndTheTestIsNoLongerComplete) {
    avvia(1);
    ASSERT_TRUE(modello.SegnaZoneTestate({0, 1, 2, 3}));
    EXPECT_EQ(S(1).TestCompleto, -1);
    EXPECT_TRUE(zoneDi(0).isEmpty());
    ASSERT_TRUE(modello.RipetiZoneTest({2}));
    EXPECT_EQ(zoneDi(0), QStringList{"Magazzino"});
    EXPECT_EQ(mark(1, 4), 0);
    EXPECT_EQ(S(1).TestCompleto, 0);
    EXPECT_TRUE(modello.controlli().WalkZone0);
    // Reported again, it is ticked again.
    EXPECT_EQ(allarme(1, 4), 0);
    EXPECT_EQ(S(1).TestCompleto, -1);
    EXPECT_EQ(coda.NumVoci(), 0);
}

TEST_F(WalkTestProva, FromTheToolbarThereIsNoStartButATabForEveryRunningTest) {
    avvia(1);
    avvia(2);
    EXPECT_EQ(comandi().size(), 2);
    modello.ChiudiButton_Click();   // the tests go on without the window
    EXPECT_FALSE(modello.WalkTestAperto());
    EXPECT_EQ(allarme(1, 5), 0);
    EXPECT_EQ(mark(1, 5), -1);

    ASSERT_TRUE(modello.ApriDaMenu());
    EXPECT_EQ(modello.PerifericaWalkTest, -1);
    EXPECT_FALSE(modello.controlli().Inizia);
    ASSERT_EQ(modello.Schede().size(), 2u);
    EXPECT_EQ(modello.Schede()[0].Key(), "Key1");
    EXPECT_EQ(modello.Schede()[1].Key(), "Key2");
    EXPECT_EQ(zoneDi(1), QStringList{"Ufficio"});
    // A start reached all the same is refused with a log entry.
    Log::istanza().svuota();
    EXPECT_FALSE(modello.IniziaWalkTestButton_Click());
    ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(log.voci().front().testo.startsWith("IniziaWalkTestButton: no panel")) << log.riassunto().toStdString();
    EXPECT_TRUE(comandi().isEmpty());
    // Both tests can be ended from here.
    ASSERT_TRUE(modello.FineWalkTest());
    ASSERT_TRUE(modello.FineWalkTest());
    EXPECT_EQ(S(1).WalkTest, 0);
    EXPECT_EQ(S(2).WalkTest, 0);
    EXPECT_FALSE(modello.controlli().Termina);
    EXPECT_EQ(mark(1, 5), 0);
}

TEST_F(WalkTestProva, AStartNeedsTheRightToGiveCommandsAndALineThatSendsThem) {
    struct Caso {
        const char* nome;
        bool permessi;
        bool mittente;
        int beep;
    };
    const Caso casi[] = {{"commands not permitted", false, true, 1}, {"no sender on the key's line", true, false, 0}};
    for (const Caso& c : casi) {
        operatori.permessi = c.permessi;
        mittente.senzaMittente = c.mittente ? std::set<int16_t>{} : std::set<int16_t>{1};
        avvisi.beep = 0;
        avvisi.avvisi.clear();
        ASSERT_TRUE(modello.Apri(1));
        EXPECT_FALSE(modello.controlli().IniziaAbilitato) << c.nome;
        EXPECT_FALSE(modello.IniziaWalkTestButton_Click()) << c.nome;
        EXPECT_EQ(S(1).WalkTest, 0) << c.nome;
        EXPECT_EQ(coda.NumVoci(), 0) << c.nome;
        EXPECT_TRUE(comandi().isEmpty()) << c.nome;
        EXPECT_TRUE(archivio.righe.isEmpty()) << c.nome;
        EXPECT_EQ(avvisi.beep, c.beep) << c.nome;
        EXPECT_EQ(avvisi.avvisi.size(), c.mittente ? 0 : 1) << c.nome;   // the queue tells the operator
        modello.ChiudiButton_Click();
    }
    // The rights back while the window is open enable the start at once.
    operatori.permessi = false;
    mittente.senzaMittente.clear();
    ASSERT_TRUE(modello.Apri(1));
    EXPECT_FALSE(modello.controlli().IniziaAbilitato);
    operatori.permessi = true;
    operatori.notifiche.Cambiati();
    EXPECT_TRUE(modello.controlli().IniziaAbilitato);
}

TEST_F(WalkTestProva, EveryWayOutGivesTheStackBackAndLetsEventsRaiseTheirViews) {
    struct Caso {
        const char* nome;
        bool daMenu;
        bool dueVolte;   // opened again while open
        bool continua;   // left with "Continue", else "Close"
    };
    const Caso casi[] = {
        {"for a key, closed", false, false, false},
        {"for a key, continued", false, false, true},
        {"from the toolbar, closed", true, false, false},
        {"from the toolbar, continued", true, false, true},
        {"opened twice, closed", false, true, false},
        {"opened twice, continued", false, true, true},
    };
    for (const Caso& c : casi) {
        const int16_t conta = pila.conta();
        ASSERT_TRUE(c.daMenu ? modello.ApriDaMenu() : modello.Apri(1));
        EXPECT_FALSE(stato.NessunDialogo) << c.nome;
        EXPECT_EQ(pila.conta(), conta + 1) << c.nome;
        EXPECT_EQ(pila.id(pila.conta()), finestre::WalkTest) << c.nome;
        if (c.dueVolte) ASSERT_TRUE(modello.Apri(2));
        EXPECT_EQ(pila.conta(), conta + 1) << c.nome;
        if (c.continua) modello.ContinuaButton_Click();
        else modello.ChiudiButton_Click();
        EXPECT_TRUE(stato.NessunDialogo) << c.nome;
        EXPECT_EQ(pila.conta(), conta) << c.nome;
        EXPECT_EQ(modello.WalkTestAperto(), c.continua) << c.nome;
        modello.ChiudiButton_Click();
        EXPECT_EQ(pila.conta(), conta) << c.nome;
    }
}

TEST_F(WalkTestProva, ContinueHidesTheWindowWhileTheTestsGoOnAndTheToolbarShowsThemRunning) {
    avvia(1);
    avvia(2);
    EXPECT_TRUE(modello.controlli().Continua);
    pulsante.immagini.clear();
    modello.ContinuaButton_Click();
    EXPECT_EQ(pulsante.immagini, QList<bool>{true});
    EXPECT_TRUE(modello.WalkTestAperto());
    // Still loaded: a zone seen reaches the lists of the selected tab.
    EXPECT_EQ(allarme(2, 3), 0);
    EXPECT_EQ(zoneDi(1), QStringList{"Atrio"});

    ASSERT_TRUE(modello.Apri(2));
    ASSERT_TRUE(modello.FineWalkTest());
    EXPECT_EQ(pulsante.immagini.back(), true);   // key 1 still in test
    ASSERT_TRUE(modello.FineWalkTest());
    EXPECT_EQ(pulsante.immagini.back(), false);
    modello.ContinuaButton_Click();
    EXPECT_EQ(pulsante.immagini.back(), false);
}

} // namespace
} // namespace korb
