// An alarm's whole way through a workstation started as the program starts it, up to what the
// operator sees and does: the archived row, the active-event list, the acknowledgement queue
// and window, the type-38 row the acknowledgement writes, and the restore that clears the
// list; then a burst of 2000 alarms across 50 panels on two TCP lines, of which none may be
// lost. The configuration is written by the test writer; the lines are real (a pseudo-terminal
// with the simulated receiver, TCP stations dialling the network link on loopback). Every
// timer that start-up started is stopped: the tests tick the lines and the main tick by hand.
#include "app/Postazione.h"
#include "events/CodaAck.h"
#include "events/ListeEventi.h"
#include "events/finestre/FrmRicezione.h"
#include "events/Ricezione.h"
#include "events/StringaEvento.h"
#include "events/finestre/frmAck.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Database.h"
#include "platform/LinkRete.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::aspetta;
using test::B;

// A text record of a TCP panel: board, subunit 0, "E" (new) or "R" (restore), type, zone, time.
QByteArray RecordTesto(int scheda, char tipo, int evento, int zona) {
    return QByteArray::number(scheda).rightJustified(3, '0') + '0' + tipo + QByteArray::number(evento).rightJustified(3, '0') +
           QByteArray::number(zona).rightJustified(3, '0') + "14:0519122026";
}

class AllarmeInLista : public ::testing::Test {
protected:
    static constexpr int LineaPAL = 1;
    static constexpr int16_t SchedaPAL = 3, PannelloPAL = 7;

    // The configuration, written by scrivi(): the receiver-bus line with board 3 (panel 7, whose zones ask for
    // acknowledgement), then `lineeTcp` TCP lines sharing `stazioni` stations, station i on
    // board 10 + i with panel 100 + i of `zone` zones.
    void configura(int lineeTcp, int stazioni, int16_t zone, bool ack) {
        ASSERT_TRUE(pty.aperto());
        c.ricevitori = {{LineaPAL, pty.dispositivo(), {{SchedaPAL, {PannelloPAL, 0, 8, "Banca centrale", true}}}}};
        std::vector<int> porte;
        for (int l = 0; l < lineeTcp; ++l) c.tcp.push_back({int16_t(LineaPAL + 1 + l), {}, QStringLiteral("Rete %1").arg(l + 1)});
        for (int i = 1; i <= stazioni; ++i) {
            const int16_t scheda = int16_t(10 + i);
            c.tcp[(i - 1) % lineeTcp].stazioni.push_back(
                {scheda, {int16_t(100 + i), 0, zone, QStringLiteral("Filiale %1").arg(i), ack}, {}});
            porte.push_back(1000 + scheda);
        }
        if (!porte.empty()) {
            c.scostamentoPorte = test::ScostamentoLibero(porte);
            ASSERT_GT(c.scostamentoPorte, 0);
        }
        c.parametri = {{1, 20}, {8, 0}};
    }
    void scrivi() {
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }

    // Starts the workstation through its three stages, then stops the line timers and the
    // main tick.
    void avvia(bool finestre = false) {
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso(), finestre));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        o().linee.comm->TimerAttivaComandi().impostaIntervallo(0);
        ASSERT_FALSE(o().stato.AvvisiSospesi);
        kPAL = o().periferiche.chiavi->GetKeyPAD(LineaPAL, SchedaPAL, 0);
        ASSERT_GE(kPAL, 1);
    }

    // `n` answers of the receiver, a main tick after every third (several answers per main
    // tick, as on a line); then the main tick until every event is dispatched and printed, the
    // acknowledgement windows confirmed as they open (counted in ackVisti).
    void risposte(int n) {
        for (int i = 0; i < n; ++i) {
            const int prima = ricevitore.risposte;
            for (int t = 0; t < 40 && ricevitore.risposte == prima; ++t) ASSERT_NO_FATAL_FAILURE(guida.tick(*p));
            ASSERT_GT(ricevitore.risposte, prima) << "answer " << i;
            if (i % 3 == 2) tickPrincipale();
        }
        dispatch();
        for (int i = 0; i < 60; ++i) tickPrincipale();
    }
    void tickPrincipale() {
        o().tickPrincipale.Tick();
        if (o().finestreEventi.finestraAck()) {
            ++ackVisti;
            confermaAck();
        }
    }
    // What the events printer printed, and its lines that name `evento`.
    QString stampa() const {
        QFile f(dir.percorso("stampa1.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int stampate(const QString& evento) const {
        int n = 0;
        for (const QString& l : stampa().split(QLatin1Char('\n'))) n += l.contains(evento);
        return n;
    }
    int ackVisti = 0;

    // Ticks the receiver-bus line until CodaEventi holds `n` strings.
    bool tickRicevitoreFinoA(int n) { return guida.tickFinoA(*p, n); }
    // Main ticks until CodaEventi is empty (at most `massimo`).
    void dispatch(int massimo = 100) {
        for (int i = 0; i < massimo && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
    }

    std::unique_ptr<test::StazioneTcpFinta> collega(int16_t scheda) {
        auto s = std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(scheda), c.chiaveLink);
        s->collega(quint16(test::PortaStazione(c, scheda)));
        return s;
    }

    // The events rows as "panel type zone EvAck", in table order, with `dove` as a condition.
    QStringList righe(const QString& dove = {}) {
        return test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "NumZona", "EvAck"}, dove);
    }
    // The active-event rows as "key type zone".
    QStringList elenco() const {
        QStringList out;
        const ListeEventi& L = *o().eventi.listeEventi;
        for (int r = 0; r < L.NumRighe(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(L.ItemData(r)).arg(L.ListaTE(r).trimmed(), L.ListaZone(r).trimmed());
        return out;
    }
    void confermaAck() {
        ASSERT_NE(o().finestreEventi.finestraAck(), nullptr);
        auto* b = o().finestreEventi.finestraAck()->findChild<QAbstractButton*>("AckCommand");
        ASSERT_NE(b, nullptr);
        b->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, LineaPAL, SchedaPAL};
    test::ConfigurazioneProva c;
    // The owners of the workstation.
    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<Postazione> p;
    int16_t kPAL = 0;
};

// Zone 5 of board 3 in alarm on the receiver bus: the row is archived as the record is decoded;
// the main tick lists the event, queues its acknowledgement and raises the reception window;
// the acknowledgement writes its type-38 row; the panel's restore (memory gone, then reset)
// leaves the list empty.
TEST_F(AllarmeInLista, AReceiverAlarmIsArchivedListedAcknowledgedAndItsRestoreClearsTheList) {
    ASSERT_NO_FATAL_FAILURE(configura(0, 0, 0, false));
    ASSERT_NO_FATAL_FAILURE(scrivi());
    ricevitore.scheda(SchedaPAL).record = {B({0x0B, 0x00, 0x07, 0x05})};
    ASSERT_NO_FATAL_FAILURE(avvia(true));
    o().eventi.codaEventi.svuota();

    ASSERT_TRUE(tickRicevitoreFinoA(1)) << log.riassunto().toStdString();
    EXPECT_EQ(righe("TipoEvento <> 38"), QStringList{"7 12 5 0"});
    EXPECT_EQ(o().eventi.listeEventi->NumRighe(), 0);   // not before dispatch
    EXPECT_EQ(o().eventi.codaAck->Conta(), 0);

    o().tickPrincipale.Tick();
    EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 0);
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 5").arg(kPAL)});
    EXPECT_EQ(o().eventi.codaAck->Conta(), 1);
    EXPECT_TRUE(o().eventi.ricezione->RicezioneAperta);   // the filters raise the reception window
    EXPECT_TRUE(o().finestreEventi.frmRicezione.get()->isVisible());
    EXPECT_EQ(o().finestreEventi.finestraAck(), nullptr);

    o().tickPrincipale.Tick();   // nothing else waits: the acknowledgement window opens
    ASSERT_NE(o().finestreEventi.finestraAck(), nullptr);
    EXPECT_EQ(o().eventi.codaAck->Conta(), 0);
    ASSERT_NO_FATAL_FAILURE(confermaAck());
    EXPECT_EQ(o().finestreEventi.finestraAck(), nullptr);
    EXPECT_EQ(righe("TipoEvento = 38"), QStringList{"7 38 5 12"});
    dispatch();
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 5").arg(kPAL)});   // acknowledged, still active

    // Disarmed with the memory gone (event 13, listed), then reset: both end.
    ricevitore.scheda(SchedaPAL).record = {B({0x08, 0x00, 0x00, 0x00})};
    ASSERT_TRUE(tickRicevitoreFinoA(1));
    dispatch();
    EXPECT_EQ(elenco(), (QStringList{QStringLiteral("%1 12 5").arg(kPAL), QStringLiteral("%1 13 0").arg(kPAL)}));
    ricevitore.scheda(SchedaPAL).record = {B({0x08, 0x00, 0x01, 0x00})};
    ASSERT_TRUE(tickRicevitoreFinoA(2));
    dispatch();
    EXPECT_TRUE(elenco().isEmpty()) << elenco().join(", ").toStdString();
    EXPECT_EQ(righe(), (QStringList{"7 12 5 0", "7 38 5 12", "7 13 0 0"}));   // restores are not archived
    EXPECT_EQ(o().eventi.codaAck->Conta(), 0);
}

// The same way from a TCP station, with two zones: the restore of one zone clears the panel's
// alarm rows, and a zone whose sensor does not ask for it is never queued for acknowledgement.
TEST_F(AllarmeInLista, ATcpStationAlarmIsListedAndAcknowledgedAndItsRestoreClearsTheList) {
    ASSERT_NO_FATAL_FAILURE(configura(1, 2, 8, true));
    // Station 2's panel does not ask for acknowledgement.
    c.tcp[0].stazioni[1].pannello.richiestoAck = false;
    ASSERT_NO_FATAL_FAILURE(scrivi());
    ASSERT_NO_FATAL_FAILURE(avvia(true));
    o().eventi.codaEventi.svuota();
    const int lineaTcp = 2;
    const int16_t k1 = o().periferiche.chiavi->GetKeyPAD(lineaTcp, 11, 0), k2 = o().periferiche.chiavi->GetKeyPAD(lineaTcp, 12, 0);
    ASSERT_GE(k1, 1);
    ASSERT_GE(k2, 1);
    auto s1 = collega(11), s2 = collega(12);
    ASSERT_TRUE(s1->aspettaCifrata(5000));
    ASSERT_TRUE(s2->aspettaCifrata(5000));

    s1->invia(RecordTesto(11, 'E', 12, 3));
    s1->invia(RecordTesto(11, 'E', 12, 4));
    s2->invia(RecordTesto(12, 'E', 12, 6));
    ASSERT_TRUE(aspetta([&] {
        o().linee.comm->Tick(lineaTcp);
        return o().eventi.codaEventi.NumVoci() >= 3;
    }, 5000)) << log.riassunto().toStdString();
    dispatch();
    QStringList e = elenco();
    e.sort();
    QStringList attesi{QStringLiteral("%1 12 3").arg(k1), QStringLiteral("%1 12 4").arg(k1), QStringLiteral("%1 12 6").arg(k2)};
    attesi.sort();
    EXPECT_EQ(e, attesi);
    EXPECT_EQ(o().eventi.codaAck->Conta(), 2);
    o().tickPrincipale.Tick();
    ASSERT_NO_FATAL_FAILURE(confermaAck());
    dispatch();
    o().tickPrincipale.Tick();
    ASSERT_NO_FATAL_FAILURE(confermaAck());
    dispatch();
    EXPECT_EQ(righe("TipoEvento = 38"), (QStringList{"101 38 3 12", "101 38 4 12"}));

    s1->invia(RecordTesto(11, 'R', 12, 3));
    ASSERT_TRUE(aspetta([&] {
        o().linee.comm->Tick(lineaTcp);
        return o().eventi.codaEventi.NumVoci() >= 1;
    }, 5000));
    dispatch();
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 6").arg(k2)});
    EXPECT_EQ(righe("TipoEvento = 12").size(), 3);
}

// 2000 alarms, 40 zones on each of 50 panels (two TCP lines of 25 stations), sent at once and
// faster than the main tick takes them: CodaEventi fills, the lines hold back and drain later,
// and every alarm is archived exactly once and listed once.
TEST_F(AllarmeInLista, ABurstOf2000AlarmsAcross50PanelsLosesNone) {
    constexpr int Stazioni = 50, Zone = 40;
    ASSERT_NO_FATAL_FAILURE(configura(2, Stazioni, Zone, false));
    c.popup = false;
    ASSERT_NO_FATAL_FAILURE(scrivi());
    ASSERT_NO_FATAL_FAILURE(avvia());
    o().eventi.codaEventi.svuota();
    std::vector<std::unique_ptr<test::StazioneTcpFinta>> stazioni;
    for (int i = 1; i <= Stazioni; ++i) stazioni.push_back(collega(int16_t(10 + i)));
    // Fifty handshakes on one thread: on a machine busy with other builds they took over 20 s,
    // and one that outlasts the workstation's handshake time-out is dropped; the station then
    // dials again, as a real one does.
    ASSERT_TRUE(aspetta([&] {
        bool tutte = true;
        for (int i = 1; i <= Stazioni; ++i) {
            test::StazioneTcpFinta& s = *stazioni[size_t(i - 1)];
            if (s.cifrata()) continue;
            tutte = false;
            if (s.chiusa()) s.collega(quint16(test::PortaStazione(c, int16_t(10 + i))));
        }
        return tutte;
    }, 60000));

    QSet<QString> attesi, righeAttese;
    for (int z = 1; z <= Zone; ++z)
        for (int i = 1; i <= Stazioni; ++i) {
            const int16_t scheda = int16_t(10 + i);
            stazioni[size_t(i - 1)]->invia(RecordTesto(scheda, 'E', 12, z));
            const int linea = 2 + (i - 1) % 2;
            attesi << QStringLiteral("%1 12 %2").arg(o().periferiche.chiavi->GetKeyPAD(int16_t(linea), scheda, 0)).arg(z);
            righeAttese << QStringLiteral("%1 12 %2 0").arg(100 + i).arg(z);
        }
    ASSERT_EQ(attesi.size(), Stazioni * Zone);

    QElapsedTimer t;
    t.start();
    int massimoInCoda = 0;
    const bool finito = aspetta([&] {
        for (int l = 2; l <= 3; ++l) o().linee.comm->Tick(l);
        massimoInCoda = std::max(massimoInCoda, o().eventi.codaEventi.NumVoci());
        for (int i = 0; i < 200 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
        return o().eventi.listeEventi->NumRighe() >= Stazioni * Zone && o().eventi.codaEventi.NumVoci() == 0;
    }, 60000);
    const qint64 ms = t.elapsed();
    ASSERT_TRUE(finito) << o().eventi.listeEventi->NumRighe() << " listed\n" << log.riassunto().toStdString();
    for (int i = 0; i < 10; ++i) {   // nothing more comes
        for (int l = 2; l <= 3; ++l) o().linee.comm->Tick(l);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 0);
    // However fast the records came, decoding held back before CodaEventi passed its capacity
    // (how full it got depends on the machine's speed and is only reported).
    EXPECT_LE(massimoInCoda, o().eventi.codaEventi.coda().Capacita);

    const QStringList e = elenco();
    EXPECT_EQ(e.size(), Stazioni * Zone);
    EXPECT_EQ(QSet<QString>(e.begin(), e.end()), attesi);
    const QStringList r = righe();
    EXPECT_EQ(r.size(), Stazioni * Zone);
    EXPECT_EQ(QSet<QString>(r.begin(), r.end()), righeAttese);
    // Each station's alarms keep their order in the table.
    for (int i = 1; i <= Stazioni; ++i) {
        const QStringList d = righe(QStringLiteral("CodPeriferica = %1").arg(100 + i));
        ASSERT_EQ(d.size(), Zone);
        for (int z = 1; z <= Zone; ++z) EXPECT_EQ(d[z - 1], QStringLiteral("%1 12 %2 0").arg(100 + i).arg(z));
    }
    RecordProperty("BurstMs", int(ms));
    RecordProperty("MaxInCodaEventi", massimoInCoda);
    std::printf("burst: %d alarms archived and listed in %lld ms (%.0f per second), CodaEventi peaked at %d\n",
                Stazioni * Zone, static_cast<long long>(ms), ms ? 1000.0 * Stazioni * Zone / double(ms) : 0.0, massimoInCoda);
}

// A transfer to history asked for while the receiver raises an alarm: the line's records wait
// while the request is set, the job moves the old events in one main tick, and then the
// records are decoded and the alarm archived once; the old events are in storico.mdb only.
TEST_F(AllarmeInLista, ATransferToHistoryWhileAlarmsArriveLosesAndDoublesNothing) {
    ASSERT_NO_FATAL_FAILURE(configura(0, 0, 0, false));
    ASSERT_NO_FATAL_FAILURE(scrivi());
    {
        Database db;
        ASSERT_TRUE(db.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        for (int z = 1; z <= 3; ++z)
            ASSERT_TRUE(db.esegui("INSERT INTO eventi (CodPeriferica, ServId, TipoEvento, NumZona, dataEvento) VALUES (7, 1, 12, ?, ?)",
                                  {z, QDate::currentDate().addDays(-10 - z)})
                            .ok());
    }
    ricevitore.scheda(SchedaPAL).record = {B({0x09, 0x1C, 0x00, 0x00})};
    ASSERT_NO_FATAL_FAILURE(avvia(true));
    ASSERT_NO_FATAL_FAILURE(risposte(3));

    o().stato.RichiestaTravaso = true;
    ricevitore.scheda(SchedaPAL).record = {B({0x0B, 0x00, 0x07, 0x05})};
    for (int i = 0; i < 6; ++i) {
        const int prima = ricevitore.risposte;
        for (int t = 0; t < 40 && ricevitore.risposte == prima; ++t) ASSERT_NO_FATAL_FAILURE(guida.tick(*p));
    }
    EXPECT_GT(o().linee.comm->StatoSeriali[LineaPAL].codaRicevuti.NumVoci, 0);   // held back
    EXPECT_EQ(righe("TipoEvento = 12 AND NumZona = 5"), QStringList{});

    o().tickPrincipale.Tick();   // the job runs and its request is cleared
    EXPECT_FALSE(o().stato.RichiestaTravaso);
    ASSERT_NO_FATAL_FAILURE(risposte(3));
    EXPECT_EQ(righe("TipoEvento <> 38"), QStringList{"7 12 5 0"});
    EXPECT_EQ(test::RigheEventi(dir.percorso("storico.mdb"), {"CodPeriferica", "TipoEvento", "NumZona"}),
              (QStringList{"7 12 1", "7 12 2", "7 12 3"}));
}

// A polled panel repeats its status on every answer: each real event reaches the archive, the
// active-event list, the printer and the acknowledgement queue once, however often it is
// repeated. The receiver answers as a real line does, several answers per main tick while
// the tick dispatches. Board 3 is panel 7 (kind 0, zones asking for acknowledgement); board
// 4 is panel 8 (kind 1, sectors 1..3, one record per sector).
struct Passo {
    int scheda;
    QByteArray record;   // every record of the board's answer
    int risposte;
};
struct CasoRipetuto {
    const char* nome;
    int soglia;                  // parameter 6, the repetition threshold
    std::vector<Passo> passi;
    QStringList righe;           // archive rows "panel type zone EvAck" after the ready state's, but 38
    QStringList elenco;          // list rows "key type zone" (key 1: board 3, key 2: panel 8's sector 1)
    int16_t tipoStampato;        // the event type whose printed lines are counted
    int stampe;                  // how many
    int ack;                     // acknowledgement entries
};
void PrintTo(const CasoRipetuto& c, std::ostream* os) { *os << c.nome; }
std::vector<CasoRipetuto> CasiRipetuti() {
    const QByteArray pronta = B({0x09, 0x1C, 0x00, 0x00}), guasto9 = B({0x09, 0x5C, 0x00, 0x00}),
                     guasto18 = B({0x01, 0x1C, 0x00, 0x00}), aperta5 = B({0x09, 0x00, 0x00, 0x05}),
                     esclusa5 = B({0x19, 0x00, 0x01, 0x05}), allarme5 = B({0x0B, 0x00, 0x07, 0x05}),
                     allarme6 = B({0x0B, 0x00, 0x07, 0x06}), azzera = B({0x09, 0x1C, 0x01, 0x00});
    return {
        {"lasting fault 9", 0, {{3, guasto9, 30}}, {"7 9 0 0"}, {"1 9 0"}, 9, 1, 0},
        {"lasting fault 18", 0, {{3, guasto18, 30}}, {"7 18 0 0"}, {"1 18 0"}, 18, 1, 0},
        {"fault 9 with a threshold: repeats update it", 5, {{3, guasto9, 60}}, {"7 9 0 0"}, {"1 9 0"}, 9, 1, 0},
        {"two zones in alarm alternately", 0,
         {{3, allarme5, 4}, {3, allarme6, 4}, {3, allarme5, 4}, {3, allarme6, 4}, {3, allarme5, 4}},
         {"7 12 5 0", "7 12 6 0"}, {"1 12 5", "1 12 6"}, 12, 2, 2},
        {"an open zone repeated", 0, {{3, aperta5, 30}}, {}, {"1 3 5"}, 3, 1, 0},
        {"an exclusion repeated", 0, {{3, esclusa5, 30}}, {"7 10 5 0"}, {"1 10 5"}, 10, 1, 0},
        {"a sector panel's fault in every sector's record", 0, {{4, guasto9, 30}}, {"8 9 0 0"}, {"2 9 0"}, 9, 1, 0},
        {"an alarm that ended and comes back", 0,
         {{3, allarme5, 6}, {3, pronta, 6}, {3, azzera, 6}, {3, pronta, 6}, {3, allarme5, 6}},
         {"7 12 5 0", "7 12 5 0"}, {"1 12 5"}, 12, 2, 2},
    };
}

class Ripetuti : public AllarmeInLista, public ::testing::WithParamInterface<CasoRipetuto> {};

TEST_P(Ripetuti, EachRealEventReachesTheOperatorAndTheArchiveOnce) {
    const CasoRipetuto& k = GetParam();
    const QByteArray pronta = B({0x09, 0x1C, 0x00, 0x00});
    {
        ASSERT_NO_FATAL_FAILURE(configura(0, 0, 0, false));
        c.ricevitori[0].schede.push_back({4, {8, 1, 8, "Centrale a settori", false, 3}});
        c.impostazioni = {{"Stampante1", "file:stampa1.txt"}};
        c.parametri[6] = k.soglia;
        ASSERT_NO_FATAL_FAILURE(scrivi());
        ricevitore.scheda(3).record = {pronta};
        ricevitore.scheda(4).record = {pronta, pronta, pronta};
        ASSERT_NO_FATAL_FAILURE(avvia(true));
        ASSERT_NO_FATAL_FAILURE(risposte(6));
        const QStringList prima = righe("TipoEvento <> 38");
        const int ackPrima = o().eventi.codaAck->Conta();

        for (const Passo& x : k.passi) {
            ricevitore.scheda(x.scheda).record = QList<QByteArray>(x.scheda == 4 ? 3 : 1, x.record);
            ASSERT_NO_FATAL_FAILURE(risposte(x.risposte));
        }
        EXPECT_EQ(righe("TipoEvento <> 38").mid(prima.size()), k.righe);
        EXPECT_EQ(elenco(), k.elenco);
        EXPECT_EQ(stampate(o().base.nomi.nome(k.tipoStampato)), k.stampe) << stampa().toStdString();
        EXPECT_EQ(o().eventi.codaAck->Conta() - ackPrima + ackVisti, k.ack);
    }
}
INSTANTIATE_TEST_SUITE_P(, Ripetuti, ::testing::ValuesIn(CasiRipetuti()), [](const auto& i) {
    QString n = QString::fromLatin1(i.param.nome);
    n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    return n.toStdString();
});

} // namespace
} // namespace korb
