#include "BancoDispatch.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::J;
using test::OraBanco;

struct DispatchEventiTest : ::testing::Test, test::BancoDispatch {
    QStringList ack() {
        QStringList out;
        while (codaAck.Conta() > 0) out << QString::fromLatin1(codaAck.Pesca());
        return out;
    }
};

TEST_F(DispatchEventiTest, OnlyZoneAndFireAlarmsOfSensorsThatAskForItWaitForAcknowledgement) {
    struct Caso {
        const char* stringa;
        bool attesa;
    } casi[] = {
        {"N120010000300", true},    // panel zone 3 asks for it
        {"N140010000300", true},
        {"N120010000400", false},   // zone 4 does not
        {"N130010000300", false},   // not an alarm type
        {"N030010000300", false},
        {"N120010000900", false},   // no zone 9 on the panel
        {"N120010000000", false},   // no zone
        {"N140062110500", true},    // sensor 5 of list 2 of line 2 of slot 1
        {"N120062110400", false},   // sensor 4 there does not ask for it
        {"N120062110900", false},   // beyond the list
        {"N120060100500", true},    // direct input 5 of slot 1
        {"N120060100600", false},
        {"R120010000303", false},   // a restore never waits
    };
    for (const Caso& c : casi) {
        const QByteArray s = S(c.stringa);
        pesca(s);
        EXPECT_EQ(ack(), c.attesa ? QStringList{QString::fromLatin1(s)} : QStringList()) << c.stringa;
    }
}

TEST_F(DispatchEventiTest, AMissingKeyQueuesNoAcknowledgementAndLogsOnce) {
    test::CatturaLog log;
    pesca(S("N120990000300"));
    EXPECT_EQ(codaAck.Conta(), 0);
    EXPECT_EQ(log.conta(QStringLiteral("PescaEvento")), 1) << log.riassunto().toStdString();
}

TEST_F(DispatchEventiTest, TypesSoundedShownPrintedAndForwardedButNotListed) {
    linee.ruolo = 1;
    viste.presenzaTER = true;
    for (int t : {1, 2, 25, 33, 35, 38, 50, 12}) {
        const QByteArray s = S(QByteArray::number(100 + t).right(2).prepend('N').append("0010000000").constData());
        SCOPED_TRACE(s.constData());
        suono.chiamate.clear();
        sirena.SpegniSirena();
        viste.chiamate.clear();
        listeEventi.Svuota();
        pesca(s);
        EXPECT_EQ(listeEventi.NumRighe(), t == 12 ? 1 : 0);
        EXPECT_TRUE(suono.chiamate.contains(QStringLiteral("Beep")));
        EXPECT_EQ(viste.chiamate.filter(QStringLiteral("popup")).size(), 1);
        EXPECT_EQ(codaStampa.Pesca(), s);
        EXPECT_EQ(dispatch.CodaTerminali.Pesca(), s);
    }
}

TEST_F(DispatchEventiTest, PopUpTextNamesTheEventItsZoneOutputOrAcknowledgedType) {
    viste.chiamate.clear();
    pesca(S("N240010000003"));
    pesca(S("N380010000312"));
    pesca(S("N120010000300"));
    EXPECT_EQ(J(viste.chiamate.filter(QStringLiteral("popup"))),
              J({QStringLiteral("popup Centrale 10|10:15 %1  3 Cancello|24").arg(nome(24)),
                 QStringLiteral("popup Centrale 10|10:15 %1 %2  3|38").arg(nome(38), nome(12)),
                 QStringLiteral("popup Centrale 10|10:15 %1  3|12").arg(nome(12))}));
}

TEST_F(DispatchEventiTest, RestoresRemoveTheirRowsAndUpdatesListAgain) {
    pesca(S("N100010000300"));    // zone 3
    pesca(S("N100010000700"));    // zone 7
    pesca(S("N120010000300"));
    pesca(S("N030040000500"));    // key 4 (sector 3 of panel 20)
    pesca(S("N240010000003"));    // output 3
    ASSERT_EQ(righe(), (QStringList{"1/10/3", "1/10/7", "1/12/3", "4/3/5", "1/24/3"}));

    pesca(S("R100010000707"));    // the zone restore of zone 7
    EXPECT_EQ(righe(), (QStringList{"1/10/3", "1/12/3", "4/3/5", "1/24/3"}));
    pesca(S("R240010000003"));    // output 3 back off: by its auxiliary number
    EXPECT_EQ(righe(), (QStringList{"1/10/3", "1/12/3", "4/3/5"}));
    pesca(S("R010010000000"));    // type 1 without zone: nothing
    EXPECT_EQ(righe(), (QStringList{"1/10/3", "1/12/3", "4/3/5"}));
    pesca(S("R120010000000"));    // type 12 without zone: every type-12 row of the key
    EXPECT_EQ(righe(), (QStringList{"1/10/3", "4/3/5"}));

    // An update: removed and listed again, at the end, with its new time.
    coda.Metti(QByteArray("U03004000050010:4002032024") + '1');
    dispatch.PescaEvento();
    EXPECT_EQ(righe(), (QStringList{"1/10/3", "4/3/5"}));
    EXPECT_EQ(listeEventi.ListaOeD(1), QByteArray("10:4002032024"));

    pesca(S("R000010000000"));    // every event of the key, and its map-tour entries
    EXPECT_EQ(righe(), (QStringList{"4/3/5"}));
    EXPECT_EQ(visteFinte.chiamate, QStringList{"giro 1"});
}

TEST_F(DispatchEventiTest, SuspendedWarningsSilenceBeepAndPopUpButNotListingPrintingOrForwarding) {
    linee.ruolo = 1;
    viste.presenzaTER = true;
    stato.AvvisiSospesi = true;
    const QByteArray s = S("N120010000300");
    pesca(s);
    EXPECT_TRUE(suono.chiamate.isEmpty());
    EXPECT_EQ(sirena.SuonoInCorso(), Sirena::Silenzio);
    EXPECT_TRUE(viste.chiamate.filter(QStringLiteral("popup")).isEmpty());
    EXPECT_FALSE(viste.chiamate.contains(QStringLiteral("sveglia")));
    EXPECT_EQ(righe(), QStringList{"1/12/3"});
    EXPECT_EQ(codaStampa.Pesca(), s);
    EXPECT_EQ(dispatch.CodaTerminali.Pesca(), s);
    EXPECT_EQ(codaAck.Conta(), 1);
}

TEST_F(DispatchEventiTest, AnEventIsNotQueuedForPrintingWhileThePrinterIsNotReady) {
    imp.imposta(QStringLiteral("Stampante1"), QString());
    stampa.ImpostaImpostazioni(imp);
    pesca(S("N120010000300"));
    EXPECT_EQ(codaStampa.Conta(), 0);
    EXPECT_EQ(righe(), QStringList{"1/12/3"});
}

TEST_F(DispatchEventiTest, SirenPriorityHoldsThroughDispatchAndTheFilterTableIsNeverChanged) {
    suoni.FileSuoni[3] = "s3.wav";
    suoni.FileSuoni[5] = "s5.wav";
    suoni.FileSuoni[7] = "s7.wav";
    filtri.SuonoEv[12] = 5;
    filtri.SuonoEv[14] = 3;
    filtri.SuonoEv[19] = 7;
    filtri.SuonoEv[9] = 8;   // a slot without a file
    filtri.RipetiSuono[12] = filtri.RipetiSuono[14] = filtri.RipetiSuono[19] = -1;
    const TabellaFiltri prima = filtri;

    pesca(S("N120010000300"));
    EXPECT_EQ(sirena.SuonoInCorso(), 5);
    pesca(S("N140010000300"));   // slot 3: lower, nothing changes
    EXPECT_EQ(sirena.SuonoInCorso(), 5);
    pesca(S("N190010000000"));   // slot 7: stops 5, starts 7
    EXPECT_EQ(sirena.SuonoInCorso(), 7);
    EXPECT_EQ(suono.chiamate, (QStringList{"Suona s5.wav 1", "Ferma", "Suona s7.wav 1"}));

    sirena.SpegniSirena();
    suono.chiamate.clear();
    pesca(S("N090010000000"));   // no file: one beep, then the repeated beep
    EXPECT_EQ(suono.chiamate, QStringList{"Beep"});
    EXPECT_EQ(sirena.SuonoInCorso(), Sirena::SlotBeep);
    EXPECT_EQ(sirena.BeepRipetuto(), -1);
    EXPECT_EQ(filtri.SuonoEv, prima.SuonoEv);
}

TEST_F(DispatchEventiTest, AutomaticActionsCallTheExecutorsInOrderForThisServersKeys) {
    viste.nodi = {1, 0, 2, 0};   // relay and video-tape rules exist
    const auto perEsecutore = [](const QStringList& chiamate) {
        QStringList out;
        for (const char* chi : {"relay", "tape"})
            for (const QString& x : chiamate) out << QStringLiteral("%1 %2").arg(QLatin1String(chi), x);
        return out;
    };
    struct Caso {
        const char* stringa;
        QStringList chiamate;    // of each executor that has rules, in order
    } casi[] = {
        {"N120010000500", perEsecutore({"12,10,0,5,-1", "12,10,0,0,-1", "12,0,0,0,-1"})},
        {"R120010000505", perEsecutore({"12,10,0,5,0", "12,10,0,-2,0", "12,10,0,0,0", "12,0,0,0,0"})},
        {"R120010000000", perEsecutore({"12,10,0,-2,0", "12,10,0,0,0", "12,0,0,0,0"})},
        // Alarm memory: its own actions, then those of the alarm as a restore.
        {"N130010000500", perEsecutore({"13,10,0,5,-1", "13,10,0,0,-1", "13,0,0,0,-1"}) +
                              perEsecutore({"12,10,0,5,0", "12,10,0,-2,0", "12,10,0,0,0", "12,0,0,0,0"})},
        {"N090030000000", perEsecutore({"9,20,2,0,-1", "9,0,0,0,-1"})},   // a panel type, key of sector 2
        {"R090030000000", perEsecutore({"9,20,2,0,0", "9,0,0,0,0"})},
        {"N290010000000", {}},                                            // any other type
        {"U120010000500", {}},
        {"N120050000500", {}},                                            // a panel of server 5
    };
    for (const Caso& c : casi) {
        viste.chiamate.clear();
        pesca(S(c.stringa));
        EXPECT_EQ(J(viste.azioni()), J(c.chiamate)) << c.stringa;
    }
}

TEST_F(DispatchEventiTest, AFailingAutomaticActionEndsTheEventsActionsAndDispatchGoesOn) {
    test::CatturaLog log;
    viste.nodi = {1, 0, 2, 0};
    viste.fallisce = 2;   // the relays' second lookup
    pesca(S("N130010000500"));
    // Nothing after the failure: not the relays' third lookup, not the video tapes, not the
    // restore of type 12 that the new type 13 would run.
    EXPECT_EQ(J(viste.azioni()), J({"relay 13,10,0,5,-1", "relay 13,10,0,0,-1"}));
    EXPECT_EQ(log.conta(QStringLiteral("AzioniAutomatiche")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(righe(), QStringList{"1/13/5"});

    // The next event runs its actions whole.
    viste.chiamate.clear();
    viste.esecuzioni = 0;
    viste.fallisce = 0;
    pesca(S("N090010000000"));
    EXPECT_EQ(viste.azioni().size(), 4);
}

TEST_F(DispatchEventiTest, ForwardingFollowsTheRoleAndTheKindOfTheKeysLine) {
    struct Caso {
        int16_t ruolo;
        bool ter;
        const char* stringa;
        bool inoltrato;
    } casi[] = {
        {1, true, "N120010000300", true},    // receiver-bus line on a server
        {2, true, "N120010000300", true},    // and on a slave server
        {1, true, "N120050000300", true},    // MON line on a server
        {2, true, "N120050000300", false},   // MON line on a slave server
        {1, true, "N120070000300", false},   // a terminal line's key
        {0, true, "N120010000300", false},   // stand-alone
        {3, true, "N120010000300", false},   // terminal
        {1, false, "N120010000300", false},  // no terminal line
        {1, true, "R120010000303", true},
        {1, true, "U120010000300", false},
        {1, true, "R000010000000", false},   // type 0 is not an event type
    };
    for (const Caso& c : casi) {
        linee.ruolo = c.ruolo;
        viste.presenzaTER = c.ter;
        const QByteArray s = S(c.stringa);
        pesca(s);
        EXPECT_EQ(dispatch.CodaTerminali.Pesca(), c.inoltrato ? s : QByteArray()) << c.ruolo << " " << c.stringa;
    }
}

TEST_F(DispatchEventiTest, NoKeystrokeReachesTheActiveWindowTheScreenIsWokenInstead) {
    QLineEdit campo;
    campo.show();
    campo.activateWindow();
    campo.setFocus();
    QApplication::processEvents();
    pesca(S("N120010000300"));
    QApplication::processEvents();
    EXPECT_EQ(campo.text(), QString());
    EXPECT_EQ(viste.chiamate.filter(QStringLiteral("sveglia")).size(), 1);
}

TEST_F(DispatchEventiTest, ABadStringChangesNothingButClearsTheViewFlags) {
    filtri.AttivaEv[12] = 1;
    linee.ruolo = 1;
    viste.presenzaTER = true;
    pesca(S("N120010000300"));
    ASSERT_EQ(dispatch.Visione, SceltaVista::Vista::Lista);
    const QStringList prima = righe();
    suono.chiamate.clear();
    viste.chiamate.clear();
    codaStampa.Pesca();
    dispatch.CodaTerminali.Pesca();
    codaAck.Pesca();
    const int icone = ricezioneDispatch.icone;

    for (const QByteArray& s : {S("X120010000300"), S("N990010000300"), S("N000010000300"), S("N560010000300"),
                                QByteArray("garbage"), QByteArray()}) {
        dispatch.Visione = SceltaVista::Vista::Lista;
        pesca(s);
        EXPECT_EQ(dispatch.Visione, SceltaVista::Vista::Nessuna) << s.constData();
    }
    EXPECT_EQ(righe(), prima);
    EXPECT_TRUE(suono.chiamate.isEmpty());
    EXPECT_TRUE(viste.chiamate.filter(QStringLiteral("popup")).isEmpty());
    EXPECT_EQ(codaStampa.Conta(), 0);
    EXPECT_EQ(dispatch.CodaTerminali.Conta(), 0);
    EXPECT_EQ(codaAck.Conta(), 0);
    EXPECT_EQ(ricezioneDispatch.icone, icone + 6);   // the views are still refreshed
}

TEST_F(DispatchEventiTest, ViewChoiceRaisesTheReceptionWindowCardOrMapByLevel) {
    filtri.AttivaEv[12] = 1;
    pesca(S("N120010000300"));
    EXPECT_EQ(ricezioneDispatch.chiamate, QStringList{"mostra ricezione"});
    pesca(S("N120010000300"));   // already visible
    EXPECT_EQ(ricezioneDispatch.chiamate, QStringList{"mostra ricezione"});

    // The card: raised with the zone's level; an open card gives way only to a higher level.
    filtri.AttivaEv[12] = 2;
    viste.chiamate.clear();
    pesca(S("N120010000400"));                              // zone 4, level 1
    EXPECT_EQ(J(viste.viste().filter("scheda")), J(QStringList{"scheda 1 livello 1"}));
    viste.schedaAperta = true;
    viste.perifericaScheda = 1;
    viste.livelloScheda = 1;
    viste.chiamate.clear();
    pesca(S("N120010000400"));                              // level 1 again: stays
    EXPECT_EQ(J(viste.viste()), J(QStringList{"aggiorna scheda"}));
    viste.chiamate.clear();
    pesca(S("N120062110500"));                              // level 3 of the modular sensor
    EXPECT_EQ(J(viste.viste().filter("scheda")), J((QStringList{"chiudi scheda", "scheda 6 livello 3"})));

    // The map: counted for the tour; raised only while no command window is open.
    viste.schedaAperta = false;
    filtri.AttivaEv[12] = 3;
    viste.mappaZona = "m1.bmp";
    viste.chiamate.clear();
    pesca(S("N120010000300"));
    EXPECT_EQ(J(viste.viste()), J((QStringList{"giro 1 m1.bmp", "mappa corrente 1 m1.bmp livello 2", "mostra mappa"})));
    viste.multipli = true;
    viste.chiamate.clear();
    pesca(S("N120010000300"));
    EXPECT_EQ(J(viste.viste()), J(QStringList{"giro 1 m1.bmp"}));
    viste.multipli = false;
    viste.mappaAperta = true;
    viste.chiaveMappa = 1;
    viste.prioritaMappa = 1;
    viste.chiamate.clear();
    pesca(S("N120010000300"));   // level 2 over 1: the open map is refreshed
    EXPECT_EQ(J(viste.viste()), J((QStringList{"aggiorna mappa", "giro 1 m1.bmp", "mappa corrente 1 m1.bmp livello 2",
                                           "update mappa"})));

    // The choice handed to the views: the modular sensor's zone as the map and the sensor
    // pop-up number it, its level, and no raising while a command window is open.
    SceltaVista c = dispatch.Scelta(6, 1, 2, 2, 205, 12);
    EXPECT_EQ(c.vista, SceltaVista::Vista::Mappa);
    EXPECT_EQ((std::array{c.chiave, c.slot, c.linea, c.modulo, c.zona, c.zonaSensore, c.livello}),
              (std::array<int16_t, 7>{6, 1, 2, 2, 5, 105, 3}));
    EXPECT_TRUE(c.alzabile);
    viste.multipli = true;
    EXPECT_FALSE(dispatch.Scelta(6, 1, 2, 2, 205, 12).alzabile);
    viste.multipli = false;

    // The command window showing the event's key recomputes its buttons.
    filtri.AttivaEv[12] = 0;
    viste.mappaAperta = false;
    viste.comandi = 1;
    viste.chiamate.clear();
    pesca(S("N120010000300"));
    EXPECT_EQ(J(viste.viste().filter("bottoni")), J(QStringList{"bottoni comandi"}));
}

} // namespace
} // namespace korb
