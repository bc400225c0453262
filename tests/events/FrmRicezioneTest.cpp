#include "events/finestre/FrmRicezione.h"

#include "BancoTesti.h"
#include "IconeProva.h"
#include "base/Schermo.h"
#include "app/Sostituti.h"
#include "events/Sirena.h"
#include "platform/Suono.h"
#include "tests/support/Neutri.h"
#include "events/FlagChiavi.h"
#include "events/ListeEventi.h"
#include "events/Ricezione.h"
#include "platform/Testi.h"
#include "ui_FrmRicezione.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

// The panel card and the command window are there, which note the keys they open for; the
// other windows and services are not there.
class Aperture : public test::VisteNeutre, public test::FinestraComandiNeutra {
public:
    using test::VisteNeutre::MostraScheda;
    bool VistaDisponibile(FinestraRicezione f) const override { return f == FinestraRicezione::Scheda; }
    bool ComandiDisponibile() const override { return true; }
    void MostraScheda(int16_t k) override { schede << k; }
    bool CaricaComandi(int16_t k) override {
        comandi << k;
        return true;
    }
    QList<int16_t> schede, comandi;
};

// The window over the Banco keys: key 1 panel 10, keys 2..4 sector panel 20, key 5 panel 30.
struct FrmRicezioneTest : ::testing::Test, test::BancoTesti {
    FrmRicezioneTest() { r.LoadListaPerifericheFiltro(Ricezione::FiltroTutte); }
    // A click, then the turn of the event loop in which the window catches up.
    void clic(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint dove = {2, 2}) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(dove), w->mapToGlobal(QPointF(dove)), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    static int conta(QListView* l) { return l->model()->rowCount(); }
    static QString testo(QListView* l, int riga) { return l->model()->index(riga, 0).data().toString(); }
    static QStringList righe(QListView* l) {
        QStringList out;
        for (int i = 0; i < conta(l); ++i) out << testo(l, i);
        return out;
    }

    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    Aperture aperture;
    StatoPostazione stato;
    test::LineeNeutre lineeNeutre;
    FinestreEventiAssenti multipli;
    DispositiviAssenti telecomandi;
    test::DirittiNeutri diritti;
    SuonoFinto suono;
    Sirena sirena{suono, suoni};
    PilaFinestre pila;
    test::AvvisiNeutri avvisi;
    Ricezione r{chiavi, stati, liste, linee, eventi, flag, notifiche, orologio,
                {stato, lineeNeutre, aperture, aperture, multipli, telecomandi, diritti, sirena, pila, avvisi}};
    test::IconeProva icone;
    FrmRicezione w{r, icone};
    Ui::FrmRicezione& u = w.ui();
};

TEST_F(FrmRicezioneTest, TheWindowShowsTheModelAndFollowsItWhileVisible) {
    EXPECT_FALSE(w.isVisible());
    r.Mostra();   // shown with what changed while it was hidden
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(conta(u.ListaPeriferiche), 5);
    EXPECT_EQ(u.frmperiferiche->title(), Testi::istanza().Testo(346));
    for (int i = 0; i < Ricezione::NumIcone; ++i) EXPECT_TRUE(w.Img(i)->isHidden()) << i;

    flag.SetEvento10(OraBanco, 5, 4);   // an exclusion: not in the whole list's filter
    eventi.AddEventoInLista(OraBanco, 5, 10, 4, 0);
    r.SetStatoIconeRicezione();
    QApplication::processEvents();
    ASSERT_EQ(conta(u.ListaEventi), 1);
    EXPECT_TRUE(testo(u.ListaEventi, 0).startsWith("10:15 " + nomi.nome(10)));
    EXPECT_FALSE(w.Img(2)->isHidden());

    // A click on the exclusion icon lists the panels with exclusions and offers the whole list.
    clic(w.Img(2));
    EXPECT_EQ(righe(u.ListaPeriferiche), QStringList{K(5).Descrizione});
    EXPECT_EQ(u.frmperiferiche->title(), Testi::istanza().Testo(350));
    EXPECT_FALSE(w.Img(13)->isHidden());
    clic(w.Img(13));
    EXPECT_EQ(conta(u.ListaPeriferiche), 5);
    EXPECT_TRUE(w.Img(13)->isHidden());

    // Closing only hides the window; it is shown again with what changed meanwhile.
    u.ChiudiButton->click();
    EXPECT_FALSE(w.isVisible());
    eventi.RemEventoDaLista(5, 10);
    r.Mostra();
    EXPECT_EQ(conta(u.ListaEventi), 0);
    w.hide();
}

// The state icons show the catalogue's general set; the mouse over one asks the catalogue for
// its tooltip at the icon's place in the window (twips), and the pointer over the panel hides it.
TEST_F(FrmRicezioneTest, StateIconsShowTheCataloguesPicturesAndAskForTheirTooltip) {
    for (int i = 0; i < Ricezione::NumIcone; ++i) EXPECT_EQ(w.Img(i)->pixmap().width(), i + 1) << i;
    eventi.AddEventoInLista(OraBanco, 1, 14, 0, 0);   // a fire lights Img(4)
    r.SetStatoIconeRicezione();
    r.Mostra();
    QApplication::processEvents();
    QLabel* img = w.Img(4);
    ASSERT_TRUE(img->isVisible());

    QTest::mouseMove(img, QPoint(5, 5));
    ASSERT_EQ(icone.descrizioni.size(), 1u);
    const auto& d = icone.descrizioni[0];
    EXPECT_EQ(d.etichetta, u.Lbl);
    EXPECT_EQ(d.indice, 4);
    EXPECT_EQ(d.tipo, IconeGenerali::DescrizioneStato);
    const QPoint p = img->mapTo(&w, QPoint(0, 0));
    EXPECT_EQ(d.left, Schermo::TwipsDaPixel(p.x(), w));
    EXPECT_EQ(d.top, Schermo::TwipsDaPixel(p.y(), w, false));
    EXPECT_EQ(d.dimensione, Schermo::TwipsDaPixel(img->width(), w));
    // The label floats over the window, outside the icon row's layout.
    EXPECT_EQ(u.Lbl->parentWidget(), &w);
    EXPECT_EQ(u.layoutIcone->indexOf(u.Lbl), -1);
    EXPECT_TRUE(u.Lbl->isVisible());

    QMouseEvent sopra(QEvent::MouseMove, QPointF(3, 3), u.PanelRicezione->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(u.PanelRicezione, &sopra);
    EXPECT_FALSE(u.Lbl->isVisible());
    w.hide();
}

TEST_F(FrmRicezioneTest, ClicksSelectAndButtonsOpenForTheSelection) {
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);
    r.Mostra();
    QApplication::processEvents();
    // The buttons of windows that are not there are disabled, the others usable.
    for (QWidget* b : std::initializer_list<QWidget*>{u.MappaPerButton, u.MappaButton, u.TelecomandiButton,
                                                      u.MultiButton, u.ListaMappe})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QWidget* b : std::initializer_list<QWidget*>{u.SchedaButton, u.ComandiButton, u.SpegniButton, u.ChiudiButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    u.SchedaButton->click();   // nothing selected yet
    EXPECT_TRUE(aperture.schede.isEmpty());

    emit u.ListaEventi->clicked(u.ListaEventi->model()->index(0, 0));
    EXPECT_EQ(r.PerifericaEvento, 1);
    EXPECT_EQ(r.ZonaEvento, 7);
    u.SchedaButton->click();
    EXPECT_EQ(aperture.schede, QList<int16_t>{1});

    // The panel list: the row clicked gives its key, zone 0.
    const int i = int(std::find_if(r.ListaPeriferiche().begin(), r.ListaPeriferiche().end(),
                                   [](const Ricezione::RigaPeriferica& p) { return p.chiave == 3; }) -
                      r.ListaPeriferiche().begin());
    const QModelIndex scelta = u.ListaPeriferiche->model()->index(i, 0);
    u.ListaPeriferiche->setCurrentIndex(scelta);
    emit u.ListaPeriferiche->clicked(scelta);
    EXPECT_EQ(r.PerifericaEvento, 3);
    EXPECT_EQ(r.ZonaEvento, 0);
    // Later events do not rebuild the panel list under the operator's choice.
    eventi.AddEventoInLista(OraBanco, 5, 12, 2, 0);
    r.SetStatoIconeRicezione();
    QApplication::processEvents();
    EXPECT_EQ(conta(u.ListaEventi), 2);
    EXPECT_EQ(u.ListaPeriferiche->currentIndex().row(), i);

    // The command window disables this one until the window stack enables it again.
    u.ComandiButton->click();
    EXPECT_EQ(aperture.comandi, QList<int16_t>{3});
    EXPECT_FALSE(w.isEnabled());
    r.Abilita(true);
    EXPECT_TRUE(w.isEnabled());
    w.hide();
}

TEST_F(FrmRicezioneTest, TheEventListShowsTheRowChosenInTheLists) {
    for (int32_t zona : {1, 2, 3}) eventi.AddEventoInLista(OraBanco, 1, 3, zona, 0);
    r.Mostra();
    QApplication::processEvents();
    QListView& l = *u.ListaEventi;
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualRect(l.model()->index(1, 0)).center());
    ASSERT_EQ(eventi.Selezionata(), 1);
    EXPECT_EQ(r.ZonaEvento, 2);

    eventi.RemEventoZonaDaLista(1, 3, 1);   // a row before it: the same event stays chosen
    EXPECT_EQ(eventi.Selezionata(), 0);
    EXPECT_EQ(l.currentIndex().row(), 0);
    EXPECT_TRUE(l.selectionModel()->isRowSelected(0));
    eventi.RemEventoZonaDaLista(1, 3, 2);   // the chosen row itself: nothing is chosen any more
    EXPECT_EQ(eventi.Selezionata(), -1);
    EXPECT_FALSE(l.selectionModel()->hasSelection());
    EXPECT_FALSE(l.currentIndex().isValid());
    EXPECT_EQ(righe(&l), QStringList{eventi.ListaEventi(0)});
    w.hide();
}

TEST_F(FrmRicezioneTest, CaptionsComeFromTheLanguageTexts) {
    w.Etichetta(Testi::istanza());
    const Testi& t = Testi::istanza();
    EXPECT_EQ(w.windowTitle(), t.Testo(226));
    EXPECT_EQ(u.MappaButton->text(), t.Testo(228));
    EXPECT_EQ(u.SchedaButton->text(), t.Testo(231));
    EXPECT_EQ(u.ComandiButton->text(), t.Testo(230));
    EXPECT_EQ(u.TelecomandiButton->text(), t.Testo(229));
    EXPECT_EQ(u.SpegniButton->text(), t.Testo(225));
    EXPECT_EQ(u.ChiudiButton->text(), t.Testo(227));
    EXPECT_EQ(u.MappaPerButton->text(), t.Testo(220));
    EXPECT_EQ(u.MultiButton->text(), t.Testo(239));
    EXPECT_EQ(u.frmEventi->title(), t.Testo(236));
}

} // namespace
} // namespace korb
