// The walk test and the zone disabling of a panel on a receiver-bus line, through a whole
// workstation with the simulated receiver on a pseudo-terminal and the events archive.
#include "app/IconeBarra.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/ModelloWalkTest.h"
#include "events/StatiChiavi.h"
#include "events/finestre/FrmWalkTest.h"
#include "events/finestre/frmDisabilita.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"

#include <QAction>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

constexpr int LineaPAL = 1;
constexpr int16_t SchedaPAL = 3, PannelloPAL = 7;
constexpr int16_t FiltroWalkTest = 10;   // the reception window's filter of class 8

class WalkTestRicevitore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{LineaPAL, pty.dispositivo(), {{SchedaPAL, {PannelloPAL, 0, 5, "Banca centrale"}}}}};
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        ricevitore.scheda(SchedaPAL).record = {Riposo};
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().linee.comm->TimerTick(LineaPAL)->impostaIntervallo(0);
        k = o().periferiche.chiavi->GetKeyPAD(LineaPAL, SchedaPAL, 0);
        ASSERT_EQ(k, 1);
        // The panel at rest, its first statuses decoded and dispatched.
        for (int i = 0; i < 20; ++i) guida.tick(*p);
        dispatch();
        righeIniziali = righe().size();
        o().eventi.ricezione->LoadListaPerifericheFiltro(FiltroWalkTest);
        o().principale->show();   // the bottom of the window stack, enabled again by every way out
    }
    void TearDown() override {
        if (p) o().principale->hide();
    }
    test::Proprietari o() const { return test::Di(*p); }
    StatoChiave& S() { return *o().eventi.stati->stato(k); }
    Sensore& zona(int z) {
        return o().periferiche.liste->ListaPerOnLine[o().periferiche.chiavi->chiave(k)->IdxPerOnLine].Sensori[z];
    }
    // Every string of CodaEventi without its time, each dispatched in turn.
    QStringList dispatch() {
        QStringList s;
        while (o().eventi.codaEventi.NumVoci() > 0) {
            QByteArray primo;
            o().eventi.codaEventi.PerOgniStringa([&](const QByteArray& x) {
                if (primo.isEmpty()) primo = x;
            });
            s << QString::fromLatin1(primo.left(13));
            o().eventi.dispatch->PescaEvento();
        }
        return s;
    }
    // The type and zone of the events rows, oldest first, after those of the start.
    QStringList righe() {
        return test::RigheEventi(dir.percorso("ekorb.mdb"), {"TipoEvento", "NumZona"}, {}, QLatin1Char('/'))
            .mid(int(righeIniziali));
    }
    // Ticks the line until the receiver has read `n` frames more than now; those frames.
    QList<QByteArray> frameFinoA(int n) {
        const int prima = int(ricevitore.ricevuti.size());
        for (int i = 0; i < 80 && ricevitore.ricevuti.size() < prima + n; ++i) guida.tick(*p);
        return ricevitore.ricevuti.mid(prima);
    }
    // The statuses of an alarm at zone `z` (alarm memory, zone alarm), ticked until decoded.
    void allarme(int z) {
        ricevitore.scheda(SchedaPAL).record = {B({0x0B, 0x00, 0x07, z})};
        frameFinoA(6);
        ricevitore.scheda(SchedaPAL).record = {Riposo};
        frameFinoA(6);
    }
    QStringList listati() {
        QStringList r;
        const ListeEventi& l = *o().eventi.listeEventi;
        for (int i = 0; i < l.NumRighe(); ++i) r << QString::number(l.TipoDiRiga(i));
        return r;
    }
    bool inFiltro() {
        for (const auto& r : o().eventi.ricezione->ListaPeriferiche())
            if (r.chiave == k) return true;
        return false;
    }

    const QByteArray Riposo = B({0x09, 0x1C, 0x00, 0x00});
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, LineaPAL, SchedaPAL};
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
    qsizetype righeIniziali = 0;
};

TEST_F(WalkTestRicevitore, ZonesReportedDuringATestAreTickedOffAndRaiseNothing) {
    ModelloWalkTest& m = *o().eventi.modelloWalkTest;
    ASSERT_TRUE(m.Apri(k));
    ASSERT_TRUE(o().finestreEventi.finestraWalkTest);
    ASSERT_TRUE(m.IniziaWalkTestButton_Click());
    EXPECT_EQ(dispatch(), QStringList{"N340010000000"});
    EXPECT_EQ(righe(), QStringList{"34/0"});
    EXPECT_EQ(listati(), QStringList{"34"});
    EXPECT_TRUE(inFiltro());
    EXPECT_TRUE(o().eventi.ricezione->ImgVisibile(10));
    EXPECT_EQ(o().principale->ui().Toolbar1_i->icon().pixmap(32, 32).toImage(),
              IconaWalkTestInCorso().pixmap(32, 32).toImage());   // the running picture

    // Command 10 reaches the receiver as its record.
    o().linee.comm->AttivaComandi();
    const QByteArray codice = o().periferiche.chiavi->GetCodUsoKey(k);
    const QByteArray record = QByteArray("\xFE") + char(SchedaPAL) + '\0' + codice + '\x0A' + "\xFF";
    EXPECT_TRUE(frameFinoA(3).contains(record)) << log.riassunto().toStdString();

    // Zones 1..3 ticked by hand; alarms on 4 and 5 raise no event, row or siren, whether the
    // window is open or hidden, and the last one completes the test.
    ASSERT_TRUE(m.SegnaZoneTestate({0, 1, 2}));
    allarme(4);
    EXPECT_EQ(zona(4).WalkTest, -1);
    EXPECT_EQ(S().TestCompleto, 0);
    m.ContinuaButton_Click();
    allarme(5);
    EXPECT_EQ(zona(5).WalkTest, -1);
    EXPECT_EQ(S().TestCompleto, -1);
    EXPECT_EQ(S().Evento12, 0);
    // Only the panel's ready state follows its statuses.
    for (const QString& x : dispatch()) EXPECT_TRUE(x.mid(1, 2) == "01") << x.toStdString();
    EXPECT_EQ(listati(), QStringList{"34"});
    EXPECT_EQ(righe(), QStringList{"34/0"});
    EXPECT_EQ(o().eventi.sirena->SuonoInCorso(), Sirena::Silenzio);

    // The end: tab gone, marks cleared, "R" 34, "N" 35, row 35, nothing sent.
    ASSERT_TRUE(m.Apri(k));
    ASSERT_TRUE(m.FineWalkTest());
    EXPECT_TRUE(m.Schede().empty());
    for (int z = 1; z <= 5; ++z) EXPECT_EQ(zona(z).WalkTest, 0) << z;
    EXPECT_EQ(dispatch(), (QStringList{"R340010000000", "N350010000000"}));
    EXPECT_EQ(righe(), (QStringList{"34/0", "35/0"}));
    EXPECT_TRUE(listati().isEmpty());
    EXPECT_FALSE(inFiltro());
    EXPECT_EQ(o().principale->ui().Toolbar1_i->icon().pixmap(32, 32).toImage(),
              IconaBarra(QLatin1Char('i')).pixmap(32, 32).toImage());   // the key's own picture again
    o().linee.comm->AttivaComandi();
    for (const QByteArray& f : frameFinoA(4)) EXPECT_NE(f, record);
    m.ChiudiButton_Click();
    EXPECT_TRUE(o().stato.NessunDialogo);
    // The reception window that event 34 raised stays; the walk-test window's entry is gone.
    for (int16_t i = 1; i <= o().pila.conta(); ++i) EXPECT_NE(o().pila.id(i), finestre::WalkTest) << i;

    // Back to normal: the zone's alarm is an alarm again.
    allarme(4);
    EXPECT_TRUE(dispatch().contains("N120010000400"));
}

TEST_F(WalkTestRicevitore, TheToolbarOpensTheWindowWithATabPerRunningTestAndNoStart) {
    ModelloWalkTest& m = *o().eventi.modelloWalkTest;
    ASSERT_TRUE(m.Apri(k));
    ASSERT_TRUE(m.IniziaWalkTestButton_Click());
    m.ChiudiButton_Click();
    o().principale->ui().Toolbar1_i->trigger();
    FrmWalkTest& f = *o().finestreEventi.finestraWalkTest;
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(o().principale->isEnabled());
    EXPECT_EQ(m.Schede().size(), 1u);
    EXPECT_FALSE(m.controlli().Inizia);
    EXPECT_EQ(o().pila.id(o().pila.conta()), finestre::WalkTest);
    m.ChiudiButton_Click();
    EXPECT_TRUE(o().principale->isEnabled());
    EXPECT_EQ(o().pila.conta(), 1);
    EXPECT_EQ(S().WalkTest, -1);
}

TEST_F(WalkTestRicevitore, AnAlarmOnADisabledZoneRaisesNothing) {
    // The command window's action 7 opens the disabling window for its key.
    EXPECT_TRUE(o().eventi.Disponibile(AzioneFinestra::Disabilita));
    ASSERT_TRUE(o().eventi.CaricaComandi(k));
    EXPECT_FALSE(o().eventi.modelloComandi->bottone(7).visibile);   // the button is never shown
    o().eventi.modelloComandi->ChiudiComandiButton_Click();
    o().eventi.ImpostaPerifericheFinestre(k);
    ASSERT_TRUE(o().eventi.MostraDisabilita());
    ModelloDisabilita& d = *o().eventi.modelloDisabilita;
    ASSERT_TRUE(o().finestreEventi.finestraDisabilita->isVisible());
    ASSERT_EQ(d.ListaAlcune(0).Num(), 5);
    const int riga = d.ListaAlcune(0).Riga(4);
    ASSERT_TRUE(d.DisabilitaSelezionata(riga));
    EXPECT_EQ(dispatch(), QStringList{"N320010000400"});
    EXPECT_EQ(righe(), QStringList{"32/4"});
    d.AnnullaButton_Click();
    EXPECT_TRUE(o().stato.NessunDialogo);
    EXPECT_EQ(o().pila.conta(), 1);

    allarme(4);
    for (const QString& x : dispatch()) EXPECT_TRUE(x.mid(1, 2) == "01") << x.toStdString();
    EXPECT_EQ(listati(), QStringList{"32"});
    EXPECT_EQ(righe(), QStringList{"32/4"});
    EXPECT_EQ(S().Evento12, 0);
    // Another zone's alarm is raised.
    allarme(5);
    EXPECT_TRUE(dispatch().contains("N120010000500"));
    EXPECT_EQ(righe(), (QStringList{"32/4", "12/5"}));
}

} // namespace
} // namespace korb
