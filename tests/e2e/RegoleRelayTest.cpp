// Relays switched by automatic rules in a workstation started as the program starts it: a
// zone alarm from the simulated receiver on a pseudo-terminal switches on a relay through a
// rule stored in Relay.MDB, and the panel's restore switches it off again; after the devices'
// share of deleting a panel, an alarm of a new panel with its number switches nothing and the
// rule is never written back. Every timer that start-up started is stopped: the test ticks the
// line and the main tick by hand.
#include "app/Postazione.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/DatiProva.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

class RegoleRelay : public ::testing::Test {
protected:
    static constexpr int LineaPAL = 1;

    // The receiver-bus line with one board and its panel; relay 4 has a rule for any zone of
    // panel 7, relay 6 for any zone of panel 12, both switched off automatically.
    void avvia(int16_t scheda, int16_t pannello) {
        ASSERT_TRUE(pty.aperto());
        c.ricevitori = {{LineaPAL, pty.dispositivo(), {{scheda, {pannello, 0, 8, QStringLiteral("Centrale %1").arg(pannello)}}}}};
        c.lineaRelay = 2;
        test::RelayProva sirena{4, QStringLiteral("Sirena"), true, 0, false, true, {{12, 7, 0, 0}}};
        test::RelayProva luci{6, QStringLiteral("Luci"), true, 0, false, true, {{12, 12, 0, 0}}};
        c.schedeRelay = {{1, 1, QStringLiteral("&H300"), 5, 0, {sirena, luci}}};
        c.parametri = {{1, 20}, {8, 0}};
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        o().linee.comm->TimerAttivaComandi().impostaIntervallo(0);
        ASSERT_EQ(o().dispositivi.schede.NumSchedeIO(), 1);
    }
    test::Proprietari o() const { return test::Di(*p); }
    bool acceso(int16_t r) {
        const PosizionePunto q = PosizioneDi(r);
        return (o().dispositivi.driver.Simulata(1)->porta(0, q.indirizzo()) >> q.bit) & 1;
    }
    // The board answers these records once; the line is ticked until they are decoded and the
    // main tick until they are dispatched.
    void risponde(test::GuidaRicevitore& guida, int16_t scheda, QList<QByteArray> record, int eventi) {
        ricevitore.scheda(scheda).record = std::move(record);
        ASSERT_TRUE(guida.tickFinoA(*p, eventi)) << log.riassunto().toStdString();
        for (int i = 0; i < 50 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
        ricevitore.scheda(scheda).record = {};
    }
    QStringList regoleNelFile() {
        QStringList out;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("Relay.MDB"), "SELECT NumRelay, ServId, CodPeriferica FROM Relay ORDER BY rowid",
                                        [&](QSqlQuery& q) {
                                            while (q.next())
                                                out << QStringLiteral("%1 %2-%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
                                        }));
        return out;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::ConfigurazioneProva c;
    std::unique_ptr<Postazione> p;
};

TEST_F(RegoleRelay, AZoneAlarmSwitchesTheRelayOfItsRuleAndThePanelsRestoreSwitchesItOff) {
    ASSERT_NO_FATAL_FAILURE(avvia(3, 7));
    test::GuidaRicevitore guida{ricevitore, LineaPAL, 3};
    EXPECT_FALSE(acceso(4));
    ASSERT_NO_FATAL_FAILURE(risponde(guida, 3, {B({0x0B, 0x00, 0x07, 0x05})}, 1));
    EXPECT_TRUE(acceso(4));
    EXPECT_FALSE(acceso(6));
    // Disarmed with the memory gone, then reset: the alarm ends, nothing of it holds.
    ASSERT_NO_FATAL_FAILURE(risponde(guida, 3, {B({0x08, 0x00, 0x00, 0x00})}, 1));
    ASSERT_NO_FATAL_FAILURE(risponde(guida, 3, {B({0x08, 0x00, 0x01, 0x00})}, 1));
    EXPECT_FALSE(acceso(4)) << log.riassunto().toStdString();
}

TEST_F(RegoleRelay, AfterThePanelIsDeletedItsRulesNeitherFireNorReturn) {
    ASSERT_NO_FATAL_FAILURE(avvia(4, 12));
    EXPECT_EQ(regoleNelFile(), (QStringList{"4 1-7", "6 1-12"}));
    EXPECT_EQ(o().dispositivi.NumNodi(Dispositivo::Relay), 2);
    ASSERT_TRUE(o().dispositivi.DelPerifericaDispositivi(1, 12).ok());
    EXPECT_EQ(o().dispositivi.NumNodi(Dispositivo::Relay), 1);
    EXPECT_EQ(regoleNelFile(), QStringList{"4 1-7"});
    EXPECT_EQ(o().dispositivi.schede.ListaSchedeIO[1].Punti[6].NumRegole, 0);

    // A new panel 12 (the board still carries one) raises an alarm: relay 6 stays off.
    test::GuidaRicevitore guida{ricevitore, LineaPAL, 4};
    ASSERT_NO_FATAL_FAILURE(risponde(guida, 4, {B({0x0B, 0x00, 0x07, 0x05})}, 1));
    EXPECT_FALSE(acceso(6));
    // Saving the relay writes no rule back.
    ASSERT_TRUE(o().dispositivi.RegRelay(1, 6).ok());
    EXPECT_EQ(regoleNelFile(), QStringList{"4 1-7"});
}

} // namespace
} // namespace korb
