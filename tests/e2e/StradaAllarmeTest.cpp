// The road of an alarm through a whole workstation, as start-up builds it: a new installation
// written by the set-up tool, a server with a receiver-bus line on a pseudo-terminal (the
// simulated receiver at the far end) and a TCP line of two stations whose panels dial in over
// the real network link (TLS with a pre-shared key, on loopback). The line timers are stopped
// after start-up and the tests tick the lines themselves; the main tick stays off (parameter 8
// is 0), so the event strings wait in CodaEventi where the tests read them.
#include "app/Postazione.h"
#include "events/DecodificaEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "lines/FrmComm.h"
#include "lines/ProtocolloFrame.h"
#include "lines/RicevitorePAL.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/LinkRete.h"
#include "platform/PortaSeriale.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QDateTime>
#include <map>
#include <QStringList>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::aspetta;
using test::B;

const QString ChiaveProva = QStringLiteral("chiave della centrale di prova");

constexpr int LineaPAL = 1, LineaTCP = 2;
constexpr int16_t SchedaPAL = 3, SchedaTCP = 12, SchedaVicina = 13;
constexpr int16_t PannelloPAL = 7, PannelloTCP = 23, PannelloVicino = 24;

class StradaAllarme : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        scostamento = test::ScostamentoLibero({1000 + SchedaTCP, 1000 + SchedaVicina});
        ASSERT_GT(scostamento, 0);

        // Server 1, workstation 2.
        test::ConfigurazioneProva c;
        c.ricevitori = {{LineaPAL, pty.dispositivo(), {{SchedaPAL, {PannelloPAL, 0, 8, "Banca centrale"}}}}};
        c.tcp = {{LineaTCP,
                  {{SchedaTCP, {PannelloTCP, 0, 8, "Filiale nord"}, "Filiale"},
                   {SchedaVicina, {PannelloVicino, 0, 8, "Agenzia sud"}, "Agenzia"}}}};
        c.scostamentoPorte = scostamento;
        c.chiaveLink = ChiaveProva;
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }

    // Starts the workstation; the line timers that start-up started are stopped, so that the
    // tests tick the lines themselves.
    void avvia() {
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        ASSERT_TRUE(o().linee.comm);
        for (int l : {LineaPAL, LineaTCP}) {
            Temporizzatore* t = o().linee.comm->TimerTick(l);
            ASSERT_TRUE(t && t->attivo()) << "line " << l;
            t->impostaIntervallo(0);
        }
        kPAL = o().periferiche.chiavi->GetKeyPAD(LineaPAL, SchedaPAL, 0);
        kTCP = o().periferiche.chiavi->GetKeyPAD(LineaTCP, SchedaTCP, 0);
        ASSERT_EQ(kPAL, 1);
        ASSERT_EQ(kTCP, 2);
        kVicino = o().periferiche.chiavi->GetKeyPAD(LineaTCP, SchedaVicina, 0);
        ASSERT_EQ(kVicino, 3);
        o().eventi.codaEventi.svuota();   // whatever start-up queued is not the tests' business
    }

    // One tick of the receiver-bus line, answered by the receiver.
    void tickRicevitore() { guida.tick(*p); }
    // Ticks the receiver-bus line until CodaEventi holds `n` strings.
    bool tickFinoA(int n) { return guida.tickFinoA(*p, n); }
    // Every queued event string, emptying the queue.
    QStringList stringhe() {
        QStringList s;
        while (o().eventi.codaEventi.NumVoci() > 0) s << QString::fromLatin1(o().eventi.codaEventi.Pesca());
        return s;
    }
    // The events rows, oldest first, as one text per row.
    QStringList righe() {
        return test::RigheEventi(dir.percorso("ekorb.mdb"),
                                 {"CodPeriferica", "ServId", "NumSettore", "TipoEvento", "NumZona", "oraEvento", "dataEvento",
                                  "stato", "EvAck", "OperatoreEvento"},
                                 {}, QLatin1Char('|'));
    }
    Chiave& K(int16_t k) { return *o().periferiche.chiavi->chiave(k); }
    StatoChiave& S(int16_t k) { return *o().eventi.stati->stato(k); }

    // A panel on the TCP station, dialled in and encrypted.
    std::unique_ptr<test::StazioneTcpFinta> collegaPannello(int16_t scheda = SchedaTCP) {
        auto s = std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(scheda), ChiaveProva);
        s->collega(quint16(1000 + scheda + scostamento));
        EXPECT_TRUE(s->aspettaCifrata(5000));
        return s;
    }
    // Ticks the TCP line while the event loop runs, until CodaEventi holds `n` strings.
    bool tickReteFinoA(int n, int ms = 5000) {
        return aspetta([&] {
            o().linee.comm->Tick(LineaTCP);
            return o().eventi.codaEventi.NumVoci() >= n;
        }, ms);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, LineaPAL, SchedaPAL};
    int scostamento = 0;
    // The owners of the workstation.
    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<Postazione> p;
    int16_t kPAL = 0, kTCP = 0, kVicino = 0;
};

TEST_F(StradaAllarme, StartUpWiresTheLinesTheHandlerAndTheDecoder) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    EXPECT_EQ(o().linee.comm->StatoSeriali.Num(), 2);
    EXPECT_EQ(o().linee.comm->TipoDiLinea(LineaPAL), TipoLinea::PAL);
    EXPECT_TRUE(o().linee.comm->PresenzaRete);
    EXPECT_FALSE(o().stato.PresenzaPAD);
    EXPECT_EQ(o().base.nomi.NumTipiEvento, 50);
    // The receiver-bus port is open on the pseudo-terminal and the panel is in its poll list.
    ASSERT_NE(o().linee.comm->Comunicazione(LineaPAL), nullptr);
    EXPECT_TRUE(o().linee.comm->Comunicazione(LineaPAL)->aperta());
    const StatoSeriale& st = o().linee.comm->StatoSeriali[LineaPAL];
    ASSERT_EQ(st.numPerif, 1);
    EXPECT_EQ(st.perif[1].codScheda, SchedaPAL);
    EXPECT_EQ(o().linee.comm->StatoSeriali[LineaTCP].numPerif, 2);
    // The control frames are built on the frame codes start-up chose.
    EXPECT_EQ(o().linee.comm->Frame.FrameAck, CreaFrameControllo(o().linee.codici).FrameAck);
    EXPECT_FALSE(o().linee.comm->Frame.FrameAck.isEmpty());
    // The command timer starts at stage 3: parameter 5 is 0, so 1100 ms.
    EXPECT_FALSE(o().linee.comm->TimerAttivaComandi().attivo());
    o().start.scatta();
    EXPECT_EQ(o().linee.comm->TimerAttivaComandi().intervallo(), 1100);
    // A key change reloads its line's poll list and restarts its tick through the key table's hooks.
    o().linee.comm->StatoSeriali[LineaPAL].numPerif = 0;
    o().linee.LoadEnquireLista(LineaPAL);
    EXPECT_EQ(o().linee.comm->StatoSeriali[LineaPAL].numPerif, 1);
    o().linee.SetIntervalloTick(LineaPAL);
    EXPECT_EQ(o().linee.comm->TimerTick(LineaPAL)->intervallo(), 20);   // parameter 1
    o().linee.comm->TimerTick(LineaPAL)->impostaIntervallo(0);
    for (const VoceLog& v : log.voci()) EXPECT_FALSE(v.testo.startsWith(QLatin1String("CreaLinee"))) << v.testo.toStdString();
}

TEST_F(StradaAllarme, AZoneAlarmFromTheReceiverSetsTheFlagsQueuesTheStringAndArchivesTheRow) {
    // Zone 5 in alarm on board 3, subunit 1: status bytes 0x0B (alarm memory, zone alarm, no
    // fault), 0, fourth byte 7, zone 5.
    ricevitore.scheda(SchedaPAL).record = {B({0x0B, 0x00, 0x07, 0x05})};
    ASSERT_NO_FATAL_FAILURE(avvia());
    const QDateTime prima = QDateTime::currentDateTime();
    ASSERT_TRUE(tickFinoA(1)) << log.riassunto().toStdString();
    const QDateTime dopo = QDateTime::currentDateTime();
    ASSERT_FALSE(ricevitore.ricevuti.isEmpty());
    EXPECT_EQ(uint8_t(ricevitore.ricevuti.front().at(1)), SchedaPAL);   // the poll addressed board 3

    const StatoChiave& C = S(kPAL);
    EXPECT_EQ(C.Evento12, -1);
    EXPECT_EQ(C.Allarme, -1);
    EXPECT_EQ(C.MemoriaAllarme, -1);
    // The status carries no time: the event has the time of its decoding.
    const QStringList s = stringhe();
    ASSERT_EQ(s.size(), 1) << s.join(' ').toStdString();
    EXPECT_TRUE(s[0] == QString("N120010000500") + GetOraeDataCorrente(prima) + "1" ||
                s[0] == QString("N120010000500") + GetOraeDataCorrente(dopo) + "1")
        << s[0].toStdString();
    const QStringList r = righe();
    ASSERT_EQ(r.size(), 1);
    const QString ora = s[0].mid(13, 5), data = s[0].mid(22, 4) + "-" + s[0].mid(20, 2) + "-" + s[0].mid(18, 2);
    EXPECT_EQ(r[0], QStringLiteral("7|1|0|12|5|%1|%2|1|0|0000").arg(ora, data));

    // The same status again: forwarded again on a later answer, it raises nothing new.
    const int letti = int(ricevitore.ricevuti.size());
    for (int i = 0; i < 40 && ricevitore.ricevuti.size() < letti + 4; ++i) tickRicevitore();
    EXPECT_GE(ricevitore.ricevuti.size(), letti + 4);
    EXPECT_TRUE(stringhe().isEmpty());
    EXPECT_EQ(righe().size(), 1);
    EXPECT_EQ(S(kPAL).Evento12, -1);
}

// A line whose port could not be opened again is not ready; the records it received before
// are still decoded, and decoding them leaves the line stopped, so that its handler never
// polls through the closed port.
TEST_F(StradaAllarme, RecordsLeftOnALineWhosePortIsClosedAreDecodedAndTheLineStaysStopped) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    Log::istanza().svuota();   // what start-up said is not this test's business
    StatoSeriale& st = o().linee.comm->StatoSeriali[LineaPAL];
    ASSERT_EQ(st.pronta, -1);
    o().linee.comm->ChiudiSeriale(LineaPAL);
    o().linee.comm->DisabilitaSeriale(LineaPAL);
    // Zone 5 of board 3 in alarm, as the handler queued it before the port closed.
    MettiInCoda(st.codaRicevuti, B({0xFE, SchedaPAL, 0x00, 0x00, 0x0B, 0x00, 0x07, 0x05, 0xFF}));
    for (int i = 0; i < 3; ++i) o().linee.comm->Tick(LineaPAL);
    EXPECT_EQ(st.codaRicevuti.NumVoci, 0);
    const QStringList s = stringhe();
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].startsWith("N120010000500")) << s[0].toStdString();
    EXPECT_EQ(st.pronta, 0);
    EXPECT_EQ(o().linee.pal->Linea(LineaPAL).stato, FaseScambio::Pronta);   // no poll started
    EXPECT_TRUE(o().linee.pal->Linea(LineaPAL).frameInviato.isEmpty());
    EXPECT_TRUE(log.riassunto().isEmpty()) << log.riassunto().toStdString();

    // Open again, the line is ready once more and decoding keeps it so.
    ASSERT_TRUE(o().linee.comm->ApriSeriale(LineaPAL));
    MettiInCoda(st.codaRicevuti, B({0xFE, SchedaPAL, 0x00, 0x00, 0x0B, 0x00, 0x07, 0x06, 0xFF}));
    o().linee.comm->PescaRicevuti(LineaPAL);
    EXPECT_EQ(st.pronta, -1);
    const QStringList poi = stringhe();
    ASSERT_EQ(poi.size(), 1);
    EXPECT_TRUE(poi[0].startsWith("N120010000600")) << poi[0].toStdString();
}

// A status line has no restore record: the alarm ends when the panel, disarmed, drops its
// alarm memory (the memory event 13, archived) and is then reset (fourth byte 1), which ends
// the alarm and the memory event without a further row.
TEST_F(StradaAllarme, OnTheReceiverTheAlarmEndsWithTheMemoryEventAndThePanelReset) {
    ricevitore.scheda(SchedaPAL).record = {B({0x0B, 0x00, 0x07, 0x05})};
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_TRUE(tickFinoA(1));
    ASSERT_EQ(stringhe().size(), 1);
    // The zone back at rest and the alarm memory gone, the panel disarmed.
    ricevitore.scheda(SchedaPAL).record = {B({0x08, 0x00, 0x00, 0x00})};
    ASSERT_TRUE(tickFinoA(1));
    QStringList s = stringhe();
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].left(13), "N130010000000");
    EXPECT_EQ(S(kPAL).Evento13, -1);
    EXPECT_EQ(S(kPAL).MemoriaAllarme, 0);
    EXPECT_EQ(S(kPAL).Allarme, -1);
    const QString data = s[0].mid(22, 4) + "-" + s[0].mid(20, 2) + "-" + s[0].mid(18, 2);
    const QStringList dueRighe = righe();
    ASSERT_EQ(dueRighe.size(), 2);
    EXPECT_EQ(dueRighe[1], QStringLiteral("7|1|0|13|0|%1|%2|1|0|0000").arg(s[0].mid(13, 5), data));
    // The reset.
    ricevitore.scheda(SchedaPAL).record = {B({0x08, 0x00, 0x01, 0x00})};
    ASSERT_TRUE(tickFinoA(2));
    for (int i = 0; i < 10; ++i) tickRicevitore();   // repeated answers change nothing more
    s = stringhe();
    ASSERT_EQ(s.size(), 2) << s.join(' ').toStdString();
    EXPECT_EQ(s[0].left(13), "R120010000000");
    EXPECT_EQ(s[1].left(13), "R130010000000");
    const StatoChiave& C = S(kPAL);
    EXPECT_EQ(C.Evento12, 0);
    EXPECT_EQ(C.Evento13, 0);
    EXPECT_EQ(C.Allarme, 0);
    EXPECT_EQ(C.MemoriaAllarme, 0);
    EXPECT_EQ(righe(), dueRighe);
}

TEST_F(StradaAllarme, ATextRecordFromATcpStationRaisesTheAlarmAndItsRestoreClearsItUnarchived) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    auto pannello = collegaPannello();
    pannello->invia("0120E01200514:0519122026");
    ASSERT_TRUE(tickReteFinoA(1)) << log.riassunto().toStdString();
    EXPECT_EQ(stringhe(), QStringList{"N12002000050014:05191220261"});
    EXPECT_EQ(S(kTCP).Evento12, -1);
    EXPECT_EQ(S(kTCP).Allarme, -1);
    EXPECT_EQ(S(kTCP).MemoriaAllarme, -1);
    EXPECT_EQ(righe(), QStringList{"23|1|0|12|5|14:05|2026-12-19|1|0|0000"});

    pannello->invia("0120R01200514:0519122026");
    const QDateTime prima = QDateTime::currentDateTime();
    ASSERT_TRUE(tickReteFinoA(1));
    const QDateTime dopo = QDateTime::currentDateTime();
    const QStringList s = stringhe();
    ASSERT_EQ(s.size(), 1) << s.join(' ').toStdString();
    // A restore carries the current time and the zone as 0.
    EXPECT_TRUE(s[0] == QString("R120020000000") + GetOraeDataCorrente(prima) + "1" ||
                s[0] == QString("R120020000000") + GetOraeDataCorrente(dopo) + "1")
        << s[0].toStdString();
    EXPECT_EQ(S(kTCP).Evento12, 0);
    EXPECT_EQ(S(kTCP).Allarme, 0);
    EXPECT_EQ(S(kTCP).MemoriaAllarme, 0);
    EXPECT_EQ(righe().size(), 1);   // restores are not archived
}

TEST_F(StradaAllarme, ABurstFromTheStationIsDecodedWholeAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    auto pannello = collegaPannello();
    constexpr int N = 40;
    QStringList attese, righeAttese;
    for (int i = 1; i <= N; ++i) {
        const QByteArray zona = QByteArray::number(i).rightJustified(3, '0');
        pannello->invia("0120E012" + zona + "14:0519122026");
        attese << "N12002" + QString::number(i).rightJustified(5, '0') + "0014:05191220261";
        righeAttese << QStringLiteral("23|1|0|12|%1|14:05|2026-12-19|1|0|0000").arg(i);
    }
    ASSERT_TRUE(tickReteFinoA(N)) << o().eventi.codaEventi.NumVoci();
    EXPECT_EQ(stringhe(), attese);
    EXPECT_EQ(righe(), righeAttese);
}

// A station that floods its line delays no other station's alarm. The first station's 30,000
// records (status chatter that raises nothing) wait at its link; the other station's alarm,
// sent after them, is decoded on the line's first tick after it arrived, while most of the
// flood still waits, and the flood goes on draining after it, in order and whole.
TEST_F(StradaAllarme, AFloodingStationDelaysNoOtherStationsAlarm) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    auto chiacchierona = collegaPannello(SchedaTCP);
    auto vicino = collegaPannello(SchedaVicina);
    const Seriale& ser = o().linee.linee.Seriali[LineaTCP];
    std::map<int16_t, clsLinkRete*> link;
    for (int i = 1; i <= ser.numSchedini; ++i) link[ser.schedini[i].IdScheda] = ser.schedini[i].linkRete.get();
    ASSERT_TRUE(link[SchedaTCP] && link[SchedaVicina]);

    constexpr int N = 30000;
    for (int i = 0; i < N; ++i) chiacchierona->invia("0120E02600014:0519122026");
    chiacchierona->invia("0120E01200314:0519122026");   // the flood's last record: an alarm at zone 3
    ASSERT_TRUE(test::aspetta([&] { return link[SchedaTCP]->MessaggioPresente(); }, 5000));
    test::aspetta([] { return false; }, 300);   // much of the flood reaches the link
    vicino->invia("0130E01200514:0519122026");
    ASSERT_TRUE(test::aspetta([&] { return link[SchedaVicina]->MessaggioPresente(); }, 5000));

    int tick = 0;
    while (tick < 3 && S(kVicino).Evento12 == 0) {
        o().linee.comm->Tick(LineaTCP);
        ++tick;
    }
    EXPECT_EQ(S(kVicino).Evento12, -1) << "the other station's alarm waited more than 3 ticks";
    EXPECT_LE(tick, 2);
    EXPECT_TRUE(link[SchedaTCP]->MessaggioPresente()) << "the flood was all read before the alarm";
    EXPECT_EQ(S(kTCP).Evento12, 0);
    EXPECT_EQ(stringhe(), QStringList{"N12003000050014:05191220261"});

    // The flood drains after it, at most ten records of the station per tick, its alarm last.
    int resto = 0;
    EXPECT_TRUE(test::aspetta([&] {
        o().linee.comm->Tick(LineaTCP);
        ++resto;
        return S(kTCP).Evento12 == -1;
    }, 30000));
    EXPECT_GE(tick + resto, N / FrmComm::MessaggiPerStazione);
    EXPECT_EQ(stringhe(), QStringList{"N12002000030014:05191220261"});
}

// A panel speaks for its own station only: a record naming another board, be it another
// station's of the same line, a board of another line or none, is refused with a log entry,
// and the records after it still arrive.
TEST_F(StradaAllarme, AStationRaisesEventsOnItsOwnPanelOnly) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    auto pannello = collegaPannello();
    auto vicino = collegaPannello(SchedaVicina);
    pannello->invia("0130E01200514:0519122026");   // board 13: the other station's
    pannello->invia("0030E01200514:0519122026");   // board 3: the receiver-bus line's
    pannello->invia("0990E01200514:0519122026");   // board 99: nobody's
    pannello->invia("01");                         // too short to name a board
    pannello->invia("0120E01400714:0619122026");   // a fire alarm at zone 7 of its own panel
    vicino->invia("0130E01400214:0719122026");     // board 13 from its own station
    ASSERT_TRUE(tickReteFinoA(2));
    for (int i = 0; i < 5; ++i) o().linee.comm->Tick(LineaTCP);
    QStringList s = stringhe();
    s.sort();
    EXPECT_EQ(s, (QStringList{"N14002000070014:06191220261", "N14003000020014:07191220261"}));
    EXPECT_EQ(S(kVicino).Evento12, 0);
    EXPECT_EQ(S(kPAL).Evento12, 0);
    QStringList r = righe();
    r.sort();
    EXPECT_EQ(r, (QStringList{"23|1|0|14|7|14:06|2026-12-19|1|0|0000", "24|1|0|14|2|14:07|2026-12-19|1|0|0000"}));
    int rifiutati = 0;
    for (const VoceLog& v : log.voci()) rifiutati += v.testo.contains(QLatin1String("a record not for its board"));
    EXPECT_EQ(rifiutati, 4) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
