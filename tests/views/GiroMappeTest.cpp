/*
 * Drives the map tour through its public calls and checks what it leaves behind: the queue read
 * with coda(), the event count per key and map read with conteggio(), and the LED, buttons and
 * timer that finestra() prints. Events add and remove maps, and the tour's ticks then put the next
 * queued map into MappaCorrente, with the window calls recorded in finestre.chiamate. CaricaMappa
 * has to come before the LED and buttons follow the queue, and AvviaGiro_Click before a tick moves
 * the map.
 */
#include "tests/views/BancoMappe.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

const QString A = QStringLiteral("a.bmp"), C = QStringLiteral("c.bmp"), Aux = QStringLiteral("aux1.bmp");

struct GiroMappeTest : ::testing::Test, test::BancoMappe {
    std::string J(const QStringList& l) { return l.join(QStringLiteral(" ; ")).toStdString(); }
    // The state the map window shows: LED (with its count), start and stop buttons, timer.
    std::string finestra() {
        // The timer and the attivo flag are printed apart because a pause separates them: the
        // timer goes off while the operator's wish to tour stays at 1.
        const GiroMappe& g = giro();
        return QStringLiteral("led %1 [%2] avvia %3 ferma %4 timer %5/%6 attivo %7")
            .arg(g.LedVisibile())
            .arg(g.TestoLed())
            .arg(g.AvviaVisibile())
            .arg(g.FermaVisibile())
            .arg(g.TimerGiroMappe().abilitato())
            .arg(g.TimerGiroMappe().intervallo())
            .arg(g.GiroMappeAttivo())
            .toStdString();
    }
};

TEST(VoceGiro, AnEntryThatCannotBeReadBackIsRefused) {
    // The widths are fixed, three digits of key, one of slot and one of line, so the file name
    // starts at the sixth character: 7, 2, 1 gives 007, 2, 1.
    EXPECT_EQ(VoceGiro(7, 2, 1, QStringLiteral("plan.bmp")), QByteArray("00721plan.bmp"));
    EXPECT_EQ(VoceGiro(999, 0, 0, QStringLiteral("p.bmp")), QByteArray("99900p.bmp"));
    test::CatturaLog log;
    // 1000 needs a fourth digit, slot 10 a second one and line -1 a sign, each of which would
    // shift the file name. Key 0 would fit but is refused too.
    for (auto [k, g, sg] : {std::tuple{1000, 0, 0}, {0, 0, 0}, {7, 10, 0}, {7, 0, -1}})
        EXPECT_EQ(VoceGiro(int16_t(k), int16_t(g), int16_t(sg), QStringLiteral("p.bmp")), QByteArray()) << k << " " << g << " " << sg;
    EXPECT_EQ(log.totale(), 4) << log.riassunto().toStdString();
}

TEST_F(GiroMappeTest, AMapIsQueuedWhileItsKeyCountsEventsOnIt) {
    GiroMappe& g = giro();
    g.AddEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(J(coda()), "00100a.bmp");
    g.AddEventoMappaGiro(1, 0, 0, A);
    // The second event raises the count to 2 but adds no entry; the first removal then only lowers
    // it to 1, and the entry leaves at 0.
    EXPECT_EQ(J(coda()), "00100a.bmp");
    EXPECT_EQ(conteggio(1, A), 2);
    g.RemEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(J(coda()), "00100a.bmp");
    g.RemEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(J(coda()), "");
    g.RemEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(conteggio(1, A), 0);

    // Place 2 of a zone is not in the key's maps: it never enters, and its removal does nothing.
    g.AddEventoMappaGiro(1, 0, 0, QStringLiteral("b.bmp"));
    EXPECT_EQ(J(coda()), "");
    g.AddEventoMappaGiro(1, 0, 0, C);
    g.RemEventoMappaGiro(1, 0, 0, QStringLiteral("b.bmp"));
    EXPECT_EQ(J(coda()), "00100c.bmp");

    // A count already at 0 (the key's maps rebuilt) still takes its entry out.
    chiavi.chiave(1)->MappeChiave[2].NumEventi = 0;
    ASSERT_EQ(conteggio(1, C), 0);
    g.RemEventoMappaGiro(1, 0, 0, C);
    EXPECT_EQ(J(coda()), "");

    // Slot and line are part of the entry.
    g.AddEventoMappaGiro(4, 2, 1, QStringLiteral("m2.bmp"));
    EXPECT_EQ(J(coda()), "00421m2.bmp");
}

TEST_F(GiroMappeTest, AfterARemovalTheMapThatFollowedTheDroppedOneComesNext) {
    GiroMappe& g = giro();
    for (const QString& f : {A, C, Aux}) g.AddEventoMappaGiro(1, 0, 0, f);
    g.RemEventoMappaGiro(1, 0, 0, C);
    // The queue turns as well as shrinks: from a, c, aux1 the removal of c leaves aux1 in front
    // and a behind it.
    EXPECT_EQ(J(coda()), "00100aux1.bmp ; 00100a.bmp");
}

TEST_F(GiroMappeTest, AKeysMapsLeaveTogetherAndItsCountsAreZeroed) {
    GiroMappe& g = giro();
    g.AddEventoMappaGiro(1, 0, 0, A);
    g.AddEventoMappaGiro(4, 1, 0, QStringLiteral("d.bmp"));
    g.AddEventoMappaGiro(1, 0, 0, C);
    g.AddEventoMappaGiro(1, 0, 0, C);
    g.AddEventoMappaGiro(4, 2, 1, QStringLiteral("m1.bmp"));
    // As the lists do when every row of the key goes.
    eventi.RemEventiLinea(1);
    EXPECT_EQ(J(coda()), "00410d.bmp ; 00421m1.bmp");
    EXPECT_EQ(conteggio(1, A), 0);
    EXPECT_EQ(conteggio(1, C), 0);
    EXPECT_EQ(conteggio(4, QStringLiteral("d.bmp")), 1);
}

TEST_F(GiroMappeTest, AListedEventLeavesTheTourOnlyWhenItsTypesViewIsTheMap) {
    struct Caso {
        const char* nome;
        int16_t vista, k;
        int32_t codice;
        int16_t g, sg;
        QString file;
        const char* resta;
    } casi[] = {
        {"map view, plain zone", 3, 1, 4, 0, 0, C, ""},
        {"map view, device of a slot line", 3, 4, 12105, 2, 1, QStringLiteral("m2.bmp"), ""},
        {"map view, direct line", 3, 4, 1003, 1, 0, QStringLiteral("d.bmp"), ""},
        {"list view", 1, 1, 4, 0, 0, C, "00100c.bmp"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        filtri.AttivaEv[12] = c.vista;
        giro().AddEventoMappaGiro(c.k, c.g, c.sg, c.file);
        eventi.AddEventoInLista("10:1502032024", c.k, 12, c.codice, 0);
        // The removal is given only the key and the type, so the map to take out has to be found
        // from the code listed just before.
        eventi.RemEventoDaLista(c.k, 12);
        EXPECT_EQ(J(coda()), c.resta);
        giro().RemPerifericaDaGiroMappe(c.k);
    }
}

// The number on the LED is the length of the queue, the shown map included, so two entries with
// one of them shown read 2.
TEST_F(GiroMappeTest, TheLedShowsWhenAMapOtherThanTheShownOneIsQueued) {
    GiroMappe& g = giro();
    mappa().SetMappaCorrente(1, 0, 0, A);
    // Not loaded: the window's members stay as they are.
    g.AddEventoMappaGiro(1, 0, 0, C);
    EXPECT_EQ(finestra(), "led 0 [] avvia 0 ferma 0 timer 0/0 attivo 0");
    g.RemEventoMappaGiro(1, 0, 0, C);

    g.CaricaMappa();
    g.AddEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(finestra(), "led 0 [] avvia 0 ferma 0 timer 0/0 attivo 0") << "one entry, the map shown";
    g.AddEventoMappaGiro(1, 0, 0, C);
    EXPECT_EQ(finestra(), "led 1 [2] avvia 1 ferma 0 timer 0/0 attivo 0") << "two entries";
    g.RemEventoMappaGiro(1, 0, 0, A);
    EXPECT_EQ(finestra(), "led 1 [1] avvia 1 ferma 0 timer 0/0 attivo 0") << "one entry, another map";
    g.RemEventoMappaGiro(1, 0, 0, C);
    EXPECT_EQ(finestra(), "led 0 [] avvia 0 ferma 0 timer 0/0 attivo 0") << "none";

    // Loading the window with a map set refreshes it.
    g.AddEventoMappaGiro(1, 0, 0, C);
    // Unloading and loading again without touching the queue shows that CaricaMappa works the LED
    // out from the queue itself.
    g.ScaricaMappa();
    g.CaricaMappa();
    EXPECT_EQ(finestra(), "led 1 [1] avvia 1 ferma 0 timer 0/0 attivo 0");
}

TEST_F(GiroMappeTest, TheTourStepsPastTheShownMapAndPausesWithTheWindow) {
    GiroMappe& g = giro();
    mappa().SetMappaCorrente(1, 0, 0, A);
    g.CaricaMappa();
    g.AddEventoMappaGiro(1, 0, 0, A);
    g.AddEventoMappaGiro(1, 0, 0, C);
    // Not started: a tick shows nothing.
    g.TimerGiroMappe_Timer();
    EXPECT_EQ(mappa().MappaCorrente.File, A);

    g.AvviaGiro_Click();
    EXPECT_EQ(finestra(), "led 1 [2] avvia 0 ferma 1 timer 1/10000 attivo 1");
    // A priority left from an event has to fall to 0 when the tour changes the map, or later
    // events of level 3 or below could not replace it.
    mappa().MappaCorrente.Priorita = 3;
    g.TimerGiroMappe_Timer();
    EXPECT_EQ(mappa().MappaCorrente.File, C) << "the shown map is skipped once";
    EXPECT_EQ(mappa().MappaCorrente.Priorita, 0);
    EXPECT_EQ(J(finestre.chiamate), "ridisegna");
    g.TimerGiroMappe_Timer();
    EXPECT_EQ(mappa().MappaCorrente.File, A);

    // A pause keeps the operator's wish; the window enabled again resumes.
    g.DisabilitaMappa();
    EXPECT_EQ(finestra(), "led 1 [2] avvia 1 ferma 0 timer 0/0 attivo 1");
    g.AddEventoMappaGiro(1, 0, 0, Aux);
    EXPECT_EQ(finestra(), "led 1 [3] avvia 1 ferma 0 timer 0/0 attivo 1") << "no restart while disabled";
    g.RiabilitaMappa();
    EXPECT_EQ(finestra(), "led 1 [3] avvia 0 ferma 1 timer 1/10000 attivo 1");

    // The LED click stops the tour and steps once.
    finestre.chiamate.clear();
    g.IconeMappa_Click();
    EXPECT_EQ(finestra(), "led 1 [3] avvia 1 ferma 0 timer 0/0 attivo 0");
    EXPECT_NE(mappa().MappaCorrente.File, A);
    EXPECT_EQ(J(finestre.chiamate), "ridisegna");
    // The click dropped the wish to tour, so enabling the window does not start the timer, unlike
    // after the pause above.
    g.RiabilitaMappa();
    EXPECT_EQ(finestra(), "led 1 [3] avvia 1 ferma 0 timer 0/0 attivo 0");

    // One map queued that is the one shown: a tick changes nothing and hides the LED.
    g.AvviaGiro_Click();
    g.RemPerifericaDaGiroMappe(1);
    g.AddEventoMappaGiro(1, 0, 0, C);
    mappa().SetMappaCorrente(1, 0, 0, C);
    finestre.chiamate.clear();
    g.TimerGiroMappe_Timer();
    EXPECT_TRUE(finestre.chiamate.isEmpty());
    // With nothing else to show the timer stops, but the tour still counts as started until
    // FermaGiro_Click.
    EXPECT_EQ(finestra(), "led 0 [] avvia 0 ferma 0 timer 0/0 attivo 1");

    g.FermaGiro_Click();
    EXPECT_FALSE(g.GiroMappeAttivo());
}

TEST_F(GiroMappeTest, The101stMapOverwritesTheOldestWithALogEntry) {
    test::CatturaLog log;
    for (int z = 1; z <= 101; ++z) giro().AddEventoMappaGiro(6, 0, 0, QStringLiteral("g%1.bmp").arg(z));
    const QStringList q = coda();
    ASSERT_EQ(q.size(), GiroMappe::CapacitaCoda);
    EXPECT_EQ(q.first(), QStringLiteral("00600g2.bmp"));
    EXPECT_EQ(q.last(), QStringLiteral("00600g101.bmp"));
    ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(log.voci().front().testo.contains(QStringLiteral("CodaGiroMappe")));
    // Overwriting an entry leaves its event count alone: g1.bmp is out of the queue but still at
    // 1.
    EXPECT_EQ(conteggio(6, QStringLiteral("g1.bmp")), 1);
}

TEST_F(GiroMappeTest, AnEventsMapIsRaisedWithItsZonesLevelAndGivesWayOnlyToAHigherOne) {
    // On key 1, zone 1 has a.bmp and zone 4 has c.bmp, so the zone picks the map and the level can
    // be varied apart from it.
    auto evento = [&](int16_t zona, int16_t livello) {
        SceltaVista s;
        s.vista = SceltaVista::Vista::Mappa;
        s.chiave = 1;
        s.tipo = 12;
        s.zona = s.zonaSensore = zona;
        s.livello = livello;
        s.alzabile = true;
        viste.MostraEvento(s);
    };
    evento(1, 1);
    EXPECT_EQ(J(finestre.chiamate), "mostra mappa") << "closed: the window is shown";
    EXPECT_EQ(mappa().MappaCorrente.Priorita, 1);

    giro().CaricaMappa();
    finestre.chiamate.clear();
    evento(4, 2);
    EXPECT_EQ(mappa().MappaCorrente.File, C);
    EXPECT_EQ(mappa().MappaCorrente.Priorita, 2);
    EXPECT_EQ(J(finestre.chiamate), "aggiorna mappa ; ridisegna");
    evento(1, 2);
    EXPECT_EQ(mappa().MappaCorrente.File, C) << "the same level does not replace it";
    evento(1, 3);
    EXPECT_EQ(mappa().MappaCorrente.File, A);
    EXPECT_EQ(mappa().MappaCorrente.Priorita, 3);
    // Every event on a map was counted for the tour.
    EXPECT_EQ(conteggio(1, A), 3);
    EXPECT_EQ(conteggio(1, C), 1);
}

} // namespace
} // namespace korb
