// The event-filter settings window in a started workstation: opened from the main menu over a
// disabled main window, and what its save and its cancel do to the events dispatched after.
#include "app/Installazione.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "base/Filtri.h"
#include "events/StampaEventi.h"
#include "events/finestre/frmEventi.h"
#include "events/finestre/frmMsg.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmEventi.h"
#include "ui_frmbase.h"

#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QByteArray kOra("10:1502032024");

// A started server workstation with panel 10 on a receiver-bus line (key 1), on the filters
// of a new installation (every type beeps, pops up and prints); the main tick is driven by hand.
class FiltriPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        ASSERT_TRUE(test::EseguiSql(dir.percorso(), "Links.mdb",
                                    "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, 1)")
                        .ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);

        k = test::PannelloRicevitore(*p);
    }
    test::Proprietari o() const { return test::Di(*p); }
    frmEventi& apri() {
        const Ui::frmbase& m = o().principale->ui();
        EXPECT_TRUE(m.mnuEventi->isEnabled());
        m.mnuEventi->trigger();
        frmEventi* w = o().finestreEventi.FinestraFiltri();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(o().principale->isEnabled());
        return *w;
    }
    // Type 12 alone selected, then its pop-up and printed line switched off.
    void senzaPopupNeStampa(frmEventi& w) {
        QListWidget* l = w.ui().ListEV;
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toInt() == 12) l->setCurrentItem(l->item(i));
        ASSERT_EQ(w.Selezionati(), std::vector<int16_t>{12});
        ASSERT_TRUE(w.ui().MessEv->isChecked());
        w.ui().MessEv->click();
        w.ui().StampEv->click();
    }
    // One event of type `tipo` at zone 3, dispatched: whether it popped up, and how many lines
    // wait for the printer after it.
    std::pair<bool, int> dispatcha(int16_t tipo) {
        frmMsg& m = o().finestreEventi.Popup();
        m.hide();
        o().eventi.codaEventi.NuovoEvento(kOra, k, tipo, 3, 0);
        const int stampa = o().eventi.stampaEventi->CodaStampa.Conta();
        o().tickPrincipale.Tick();
        EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 0);
        const bool popup = m.isVisible();
        m.hide();
        return {popup, o().eventi.stampaEventi->CodaStampa.Conta() - stampa};
    }

    test::CartellaTemporanea dir;
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
};

TEST_F(FiltriPostazione, ASavedChangeIsStoredAndTheNextEventFollowsIt) {
    ASSERT_EQ(dispatcha(12), std::make_pair(true, 1));
    frmEventi& w = apri();
    senzaPopupNeStampa(w);
    w.ui().ImpEvButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(o().principale->isEnabled());

    TabellaFiltri memorizzata;
    ASSERT_TRUE(LoadFiltri(memorizzata, o().base.cfg).ok());
    EXPECT_EQ(memorizzata.MessEv[12], 0);
    EXPECT_EQ(memorizzata.StampaEv[12], 0);
    EXPECT_EQ(memorizzata.MessEv[13], -1);
    EXPECT_EQ(o().base.FiltriEventi.MessEv[12], 0);

    EXPECT_EQ(dispatcha(12), std::make_pair(false, 0));
    EXPECT_EQ(dispatcha(13), std::make_pair(true, 1));   // a type left as it was
}

TEST_F(FiltriPostazione, CancelledOrClosedChangesAreNeitherStoredNorInForce) {
    for (const char* come : {"AnnullaEvButton", "close"}) {
        SCOPED_TRACE(come);
        frmEventi& w = apri();
        senzaPopupNeStampa(w);
        if (QString(come) == "close") w.close();
        else w.ui().AnnullaEvButton->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(o().principale->isEnabled());
        TabellaFiltri memorizzata;
        ASSERT_TRUE(LoadFiltri(memorizzata, o().base.cfg).ok());
        EXPECT_EQ(memorizzata.MessEv[12], -1);
        EXPECT_EQ(o().base.FiltriEventi.MessEv[12], -1);
        EXPECT_EQ(dispatcha(12), std::make_pair(true, 1));
    }
}

} // namespace
} // namespace korb
