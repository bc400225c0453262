// An interface-bus line in a workstation started as the program starts it: the simulated
// panels on the line's pseudo-terminal, the line's timer stopped and the line ticked by hand,
// the main tick ticked by hand. An alarm reaches the events database and the active-event
// list; an operator's command reaches the panel through the transfer dialogue and is
// archived; a panel that falls silent raises its no-answer event and ends it when it answers.
#include "app/Postazione.h"
#include "events/ListeEventi.h"
#include "events/ModelloComandi.h"
#include "lines/FrmComm.h"
#include "lines/InterfacciaSCH.h"
#include "peripherals/ListaChiavi.h"
#include "platform/PortaSeriale.h"
#include "platform/Temporizzatore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/PannelloSCHSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QThread>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

constexpr int Linea = 1;
constexpr int16_t SchedaBanca = 3, SchedaMuseo = 4;
constexpr int16_t PannelloBanca = 7, PannelloMuseo = 8;

class InterfacciaSCHPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{Linea, pty.dispositivo(),
                         {{SchedaBanca, {PannelloBanca, 0, 8, "Banca centrale"}}, {SchedaMuseo, {PannelloMuseo, 0, 8, "Museo civico"}}},
                         QStringLiteral("Interfaccia"), 0, QStringLiteral("SCH")}};
        c.parametri = {{1, 20}, {4, 3}, {8, 0}};   // three no-answers raise event 21; no main tick
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        for (int16_t s : {SchedaBanca, SchedaMuseo}) pannelli.scheda(s).record = {B({0x08, 0x00, 0x01, 0x00})};

        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia()) << log.riassunto().toStdString();
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        Temporizzatore* t = o().linee.comm->TimerTick(Linea);
        ASSERT_TRUE(t && t->attivo());
        EXPECT_EQ(t->intervallo(), 50);
        t->impostaIntervallo(0);
        o().linee.comm->TimerAttivaComandi().impostaIntervallo(0);
        kBanca = o().periferiche.chiavi->GetKeyPAD(Linea, SchedaBanca, 0);
        kMuseo = o().periferiche.chiavi->GetKeyPAD(Linea, SchedaMuseo, 0);
        ASSERT_GE(kBanca, 1);
        ASSERT_GE(kMuseo, 1);
        // The panels' first statuses, then a clean start.
        turni(4);
        dispatch();
        o().eventi.codaEventi.svuota();
    }

    test::Proprietari o() const { return test::Di(*p); }
    const StatoLineaSCH& sl() const { return o().linee.sch->Linea(Linea); }

    // One tick of the line; when it wrote a frame the panels answer, and the tick returns once
    // the answer waits at the port.
    void tick() {
        o().linee.comm->Tick(Linea);
        const StatoSCH s = sl().stato;
        const bool scritto = sl().tickInStato == 0 &&
                             (s == StatoSCH::AttesaPoll || s == StatoSCH::AttesaRipeti || s == StatoSCH::AttesaAnnuncio ||
                              s == StatoSCH::AttesaDati || s == StatoSCH::AttesaFine);
        if (!scritto) return;
        const int risposte = pannelli.risposte;
        pannelli.servi(1000);
        if (pannelli.risposte == risposte) return;
        PortaSeriale* porta = o().linee.comm->Comunicazione(Linea);
        for (int i = 0; i < 1000 && porta && porta->byteInAttesa() == 0; ++i) QThread::msleep(1);
        QThread::msleep(3);
    }
    // `n` panel turns.
    void turni(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
            for (int t = 0; t < 100 && sl().stato != StatoSCH::InizioTurno; ++t) tick();
        }
    }
    void dispatch() {
        for (int i = 0; i < 100 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
    }
    // The events rows as "panel type zone state", in table order.
    QStringList righe() { return test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "NumZona", "stato"}); }
    // The active-event rows as "key type zone".
    QStringList elenco() const {
        QStringList out;
        const ListeEventi& L = *o().eventi.listeEventi;
        for (int r = 0; r < L.NumRighe(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(L.ItemData(r)).arg(L.ListaTE(r).trimmed(), L.ListaZone(r).trimmed());
        return out;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::PannelloSCHSimulato pannelli{pty};
    std::unique_ptr<Postazione> p;
    int16_t kBanca = 0, kMuseo = 0;
};

TEST_F(InterfacciaSCHPostazione, AnAlarmOfAPanelReachesTheEventsDatabaseAndTheList) {
    EXPECT_EQ(o().linee.comm->PercheNonServita(Linea), QString());
    const QStringList prima = righe();
    pannelli.scheda(SchedaMuseo).record = {B({0x0B, 0x00, 0x07, 0x05})};   // zone 5 in alarm
    turni(2);
    dispatch();
    EXPECT_EQ(righe().mid(prima.size()), QStringList{"8 12 5 1"});
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 5").arg(kMuseo)});
}

TEST_F(InterfacciaSCHPostazione, ACommandOfTheCommandWindowReachesThePanelAndIsArchived) {
    ModelloComandi& m = *o().eventi.modelloComandi;
    m.CaricaComandi(kBanca);
    ASSERT_TRUE(m.bottone(2).abilitato && m.bottone(2).visibile);
    m.ComandoButton_Click(2);   // arm type 2: command 3
    EXPECT_EQ(o().linee.comm->StatoSeriali[Linea].codaComandi.NumVoci, 1);
    pannelli.ricevuti.clear();
    turni(2);
    // Handed over at the start of a turn; the board's turn is the transfer, the other a poll.
    const QByteArray dato = pannelli.incornicia(B({SchedaBanca, 0, 5, 8, 2, 6, 3, 2}));
    EXPECT_EQ(pannelli.scheda(SchedaBanca).accettati, QList<QByteArray>{dato});
    QList<QByteArray> perBanca;
    for (const QByteArray& f : pannelli.ricevuti)
        if (uint8_t(f[1]) == SchedaBanca) perBanca << f;
    EXPECT_EQ(perBanca, (QList<QByteArray>{pannelli.corta(SchedaBanca, '!'), dato, pannelli.corta(SchedaBanca, '.')}));
    EXPECT_EQ(o().linee.sch->AttesaSCH(Linea, SchedaBanca), 6);
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "stato", "OperatoreEvento"},
                                QStringLiteral("stato = 2"), QLatin1Char('|')),
              QStringList{"7|5|2|0000"});
}

TEST_F(InterfacciaSCHPostazione, APanelThatFallsSilentRaisesItsNoAnswerEventAndEndsItWhenItAnswers) {
    const QStringList prima = righe();
    pannelli.scheda(SchedaBanca).modo = test::PannelloSCHSimulato::Modo::Muto;
    // Each silent turn is one no-answer; the third raises event 21.
    turni(4);
    dispatch();
    EXPECT_TRUE(elenco().isEmpty()) << elenco().join(", ").toStdString();
    turni(2);
    dispatch();
    EXPECT_EQ(righe().mid(prima.size()), QStringList{"7 21 0 1"});
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 21 0").arg(kBanca)});
    turni(6);   // still silent: raised once
    dispatch();
    EXPECT_EQ(righe().mid(prima.size()), QStringList{"7 21 0 1"});

    pannelli.scheda(SchedaBanca).modo = test::PannelloSCHSimulato::Modo::Risponde;
    turni(2);
    dispatch();
    EXPECT_TRUE(elenco().isEmpty()) << elenco().join(", ").toStdString();
    EXPECT_EQ(o().eventi.stati->stato(kBanca)->Evento21, 0);
}

} // namespace
} // namespace korb
