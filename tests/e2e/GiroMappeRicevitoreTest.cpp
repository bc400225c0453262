// The map tour on a workstation started as the program starts it: board 3 of a receiver-bus
// line on a pseudo-terminal with the simulated receiver carries panel 7, whose zone 5 lies on
// map "piano.bmp" and zone 6 on "uscite.bmp"; the filters of cfg.MDB give zone alarms the map
// view. The receiver's alarm on zone 5 is archived, listed and puts the zone's map on the
// tour; its restore takes it off. The reception window's map combo shows the maps' titles.
#include "app/Postazione.h"
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "events/ListeEventi.h"
#include "events/finestre/FrmRicezione.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Impostazioni.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/DatiProva.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::B;

class GiroMappeRicevitore : public ::testing::Test {
protected:
    static constexpr int Linea = 1;
    static constexpr int16_t Scheda = 3, Pannello = 7;

    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{Linea, pty.dispositivo(), {{Scheda, {Pannello, 0, 8, "Banca centrale"}}}}};
        c.parametri = {{1, 20}, {8, 0}};
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        {
            Impostazioni imp;
            DatabasePeriferiche db(dir.percorso(), 1, imp);
            Periferica P;
            ASSERT_TRUE(db.LoadPeriferica(1, Pannello, P));
            P.Sensori[5].Mappe[1].Mappa = QStringLiteral("piano.bmp");
            P.Sensori[6].Mappe[1].Mappa = QStringLiteral("uscite.bmp");
            ASSERT_TRUE(db.SavePeriferica(P).esito.ok());
        }
        {
            const Configurazione cfg(dir.percorso());
            TabellaFiltri filtri;
            ASSERT_TRUE(LoadFiltri(filtri, cfg).ok());
            filtri.AttivaEv[12] = 3;
            ASSERT_TRUE(SetFiltri(filtri, cfg).ok());
        }
        ricevitore.scheda(Scheda).record = {B({0x0B, 0x00, 0x07, 0x05})};   // zone 5 in alarm
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso(), true));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        o().linee.comm->TimerAttivaComandi().impostaIntervallo(0);
        o().eventi.codaEventi.svuota();
        k = o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 0);
        ASSERT_GE(k, 1);
    }
    test::Proprietari o() const { return test::Di(*p); }
    void dispatch() {
        for (int i = 0; i < 100 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
    }
    // The tour's queue, oldest first, left as it was.
    QStringList coda() const {
        QStringList out;
        CodaStringhe& c = o().viste.giro.CodaGiroMappe;
        for (int n = c.NumVoci; n > 0; --n) {
            const QByteArray e = PescaDaCoda(c);
            out << QString::fromLatin1(e);
            MettiInCoda(c, e);
        }
        return out;
    }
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
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, Linea, Scheda};
    std::unique_ptr<Postazione> p;
    int16_t k = -1;
};

TEST_F(GiroMappeRicevitore, AZoneAlarmOnAMapJoinsTheTourAndItsRestoreTakesItOff) {
    ASSERT_TRUE(guida.tickFinoA(*p, 1)) << log.riassunto().toStdString();
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "NumZona"}), QStringList{"7 12 5"});
    dispatch();
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 5").arg(k)});
    const QString voce = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')) + QStringLiteral("00piano.bmp");
    EXPECT_EQ(coda(), QStringList{voce});
    // The map shown is the alarm's (no window shows it yet), raised with the zone's level.
    EXPECT_EQ(o().viste.mappa.MappaCorrente.File, QStringLiteral("piano.bmp"));
    EXPECT_EQ(o().viste.mappa.MappaCorrente.Chiave, k);

    // Memory gone, then reset: the alarm leaves the lists and its map the tour.
    ricevitore.scheda(Scheda).record = {B({0x08, 0x00, 0x00, 0x00})};
    ASSERT_TRUE(guida.tickFinoA(*p, 1));
    dispatch();
    ricevitore.scheda(Scheda).record = {B({0x08, 0x00, 0x01, 0x00})};
    ASSERT_TRUE(guida.tickFinoA(*p, 1));
    dispatch();
    EXPECT_TRUE(elenco().isEmpty()) << elenco().join(", ").toStdString();
    EXPECT_TRUE(coda().isEmpty()) << coda().join(", ").toStdString();
}

TEST_F(GiroMappeRicevitore, TheReceptionWindowsMapComboShowsTheTitles) {
    QComboBox* combo = o().finestreEventi.frmRicezione->findChild<QComboBox*>(QStringLiteral("ListaMappe"));
    ASSERT_NE(combo, nullptr);
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i) voci << combo->itemText(i);
    EXPECT_EQ(voci, (QStringList{QStringLiteral("Server 01"), QStringLiteral("Banca centrale : piano.bmp"),
                                 QStringLiteral("Banca centrale : uscite.bmp")}));
}

} // namespace
} // namespace korb
