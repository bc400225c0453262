// A receiver-bus line flooded with noise: a workstation started as start-up builds it, its
// receiver-bus line on a pseudo-terminal with the simulated receiver at the far end, and a
// noise source writing random bytes into the same wire faster than the line reads. The line's
// timer is stopped; the test ticks it, as the tick driver of the receiver does.
#include "app/Postazione.h"
#include "events/StatiChiavi.h"
#include "lines/FrmComm.h"
#include "lines/RicevitorePAL.h"
#include "peripherals/ListaChiavi.h"
#include "platform/PortaSeriale.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

constexpr int Linea = 1;
constexpr int16_t Scheda = 3, Pannello = 7;

// After 30 s worth of noise (8 KiB per tick, with the event loop running between ticks, as the
// port's reading ahead needs) the port holds no more than its bound; once the noise stops, the next exchange's answer is the one decoded, so
// an alarm is archived at its own zone within a few polls; and a board that then falls silent
// gives its no-answer fault on time, eleven ticks after each poll, and event 21 after the
// number of no-answers that parameter 4 sets.
TEST(RumoreRicevitore, AfterTheNoiseTheNextAnswerIsDecodedAndASilentBoardFaultsOnTime) {
    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    ASSERT_TRUE(pty.aperto());
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, Linea, Scheda};
    test::ConfigurazioneProva c;
    c.ricevitori = {{Linea, pty.dispositivo(), {{Scheda, {Pannello, 0, 8, "Banca centrale"}}}}};
    c.parametri[4] = 2;   // two exchanges without answer raise event 21
    ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
    ricevitore.scheda(Scheda).record = {B({0x09, 0x1C, 0x00, 0x00})};   // ready, nothing in alarm

    Postazione p(test::OpzioniProva(dir.percorso()));
    ASSERT_TRUE(p.Avvia());
    const test::Proprietari o = test::Di(p);
    o.linee.comm->TimerTick(Linea)->impostaIntervallo(0);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0);
    ASSERT_GE(k, 1);
    PortaSeriale* porta = o.linee.comm->Comunicazione(Linea);
    ASSERT_TRUE(porta && porta->aperta());
    const StatoLineaPAL& st = o.linee.pal->Linea(Linea);

    // 1500 ticks of 20 ms: 30 s of the line, 12 MB of noise offered to the wire.
    QRandomGenerator caso(19);
    QByteArray rumore(8192, '\0');
    int massimoInAttesa = 0;
    for (int i = 0; i < 1500; ++i) {
        for (qsizetype j = 0; j < rumore.size(); j += 4) {
            const quint32 v = caso.generate();
            memcpy(rumore.data() + j, &v, 4);
        }
        pty.scrivi(rumore, 0);   // what the wire takes now
        QCoreApplication::processEvents();   // the port reads ahead between ticks, as it does in the program
        massimoInAttesa = std::max(massimoInAttesa, porta->byteInAttesa());
        guida.tick(p);
        massimoInAttesa = std::max(massimoInAttesa, porta->byteInAttesa());
    }
    EXPECT_LE(massimoInAttesa, PortaSeriale::LimiteLettura);
    EXPECT_GT(st.byteScartati, 1000000) << "the noise reached the line";

    // The noise stops and zone 5 goes into alarm.
    o.eventi.codaEventi.svuota();
    ricevitore.scheda(Scheda).record = {B({0x0B, 0x00, 0x07, 0x05})};
    const qsizetype polls = ricevitore.ricevuti.size();
    QStringList stringhe;
    for (int i = 0; i < 200 && !stringhe.join(' ').contains(QLatin1String("N12")); ++i) {
        guida.tick(p);
        while (o.eventi.codaEventi.NumVoci() > 0) stringhe << QString::fromLatin1(o.eventi.codaEventi.Pesca().left(13));
    }
    EXPECT_LE(ricevitore.ricevuti.size() - polls, 3) << "polls until the alarm was decoded";
    EXPECT_TRUE(stringhe.contains(QLatin1String("N120010000500"))) << stringhe.join(' ').toStdString();
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"TipoEvento", "NumZona"}, {}, QLatin1Char('|')).last(), "12|5");

    // The board falls silent: each poll gets its no-answer fault eleven ticks later, the second
    // raises event 21.
    ricevitore.scheda(Scheda).modo = test::RicevitoreSimulato::Modo::Muto;
    for (int i = 0; i < 40 && st.stato != FaseScambio::Pronta; ++i) guida.tick(p);   // the last exchange ends
    QList<int> poll, guasti;
    int16_t conta = o.eventi.stati->stato(k)->ContaNoRisposta;
    for (int t = 1; t <= 80 && o.eventi.stati->stato(k)->Evento21 == 0; ++t) {
        const FaseScambio prima = st.stato;
        guida.tick(p);
        if (prima == FaseScambio::Pronta && st.stato == FaseScambio::InAttesa) poll << t;
        if (o.eventi.stati->stato(k)->ContaNoRisposta != conta || o.eventi.stati->stato(k)->Evento21 != 0) {
            guasti << t;
            conta = o.eventi.stati->stato(k)->ContaNoRisposta;
        }
    }
    ASSERT_EQ(o.eventi.stati->stato(k)->Evento21, -1);
    ASSERT_EQ(poll.size(), 2);
    EXPECT_EQ(guasti, (QList<int>{poll[0] + 11, poll[1] + 11}));
}

} // namespace
} // namespace korb
