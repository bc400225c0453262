// The workstation's windows as the operator meets them, shown (offscreen) in a workstation
// started as the program starts it: who owns them, where they sit, the main window's close.
#include "app/FrmConferma.h"
#include "app/ModuloFrame.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "base/DisposizioneFinestre.h"
#include "events/CodaAck.h"
#include "events/Ricezione.h"
#include "events/finestre/FrmRicezione.h"
#include "events/finestre/frmAck.h"
#include "events/finestre/frmComandi.h"
#include "events/finestre/frmMsg.h"
#include "peripherals/finestre/FrmLPeriferiche.h"
#include "peripherals/finestre/FrmNmPeriferica.h"
#include "peripherals/finestre/ModuloFinestrePeriferiche.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmRicezione.h"
#include "ui_frmbase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QByteArray kOra("10:1502032024");

// A server workstation with its windows shown, its start timer fired and its main tick driven
// by hand; panel 10 on a receiver-bus line (key k), whose zone 3 asks for acknowledgement.
class FinestrePostazione : public ::testing::Test {
protected:
    void SetUp() override {
        test::ConfigurazioneProva c;
        c.descrizione = "Centrale nord";
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        Postazione::Opzioni opz = test::OpzioniProva(dir.percorso(), true);
        opz.termina = [this] { ++terminazioni; };
        p = std::make_unique<Postazione>(opz);
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);

        k = test::PannelloRicevitore(*p, [](Periferica& P) {
            P.Sensori[3].RichiestoAck = -1;
        });
    }
    void TearDown() override {
        if (p) o().frame.Conferma().AnnullaButton_Click();
    }
    test::Proprietari o() const { return test::Di(*p); }
    frmbase& principale() const { return *o().principale; }
    DisposizioneFinestre& disposizione() const { return o().finestre.disposizione; }

    // The windows shown but the main window and the backdrop.
    std::vector<QWidget*> mostrate() const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &principale() && w->objectName() != QLatin1String("Bianco") &&
                w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                out.push_back(w);
        return out;
    }
    // Closes what an item opened and gives the main window back.
    void chiudiTutte() {
        o().frame.Conferma().AnnullaButton_Click();
        for (QWidget* w : mostrate()) w->hide();
        principale().setEnabled(true);
    }
    // The main window's menu bar and toolbar, in global coordinates.
    QRect menu() const {
        const QRect barra(principale().menuBar()->mapToGlobal(QPoint(0, 0)), principale().menuBar()->size());
        const QToolBar* t = principale().ui().Toolbar1;
        return barra.united(QRect(t->mapToGlobal(QPoint(0, 0)), t->size()));
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
    int terminazioni = 0;
};

// Whether the operator can reach an item: shown and enabled, and so is each menu it is in.
bool Raggiungibile(const QAction* a) {
    if (!a->isVisible() || !a->isEnabled() || a->isSeparator() || a->menu()) return false;
    for (const QObject* o : a->associatedObjects())
        if (const auto* m = qobject_cast<const QMenu*>(o); m && !(m->menuAction()->isVisible() && m->menuAction()->isEnabled()))
            return false;
    return true;
}

TEST_F(FinestrePostazione, EveryWindowAnItemOpensIsOwnedAndUsable) {
    // The items of line kinds and devices show when those exist: shown here, so that their
    // windows are looked at too (an item whose window is not there stays disabled).
    // The DEBUG menu and the clearing of the archive stay out of reach.
    for (QMenu* m : principale().findChildren<QMenu*>())
        if (m->objectName() != "mnuDebug") m->menuAction()->setVisible(true);
    for (QAction* a : principale().findChildren<QAction*>())
        if (a->objectName() != "mnuCancellaEventi") a->setVisible(true);
    int aperte = 0;
    for (QAction* a : principale().findChildren<QAction*>()) {
        const QString nome = a->objectName();
        // The language items and the help open no window of the program.
        if (!Raggiungibile(a) || nome.startsWith("mnuLingua") || nome == "mnuhelp" || nome == "Toolbar1_h") continue;
        a->trigger();
        for (QWidget* w : mostrate()) {
            ++aperte;
            const std::string cosa = nome.toStdString() + " -> " + w->objectName().toStdString();
            EXPECT_NE(disposizione().Proprietario(*w), nullptr) << cosa;
            ASSERT_TRUE(w->windowHandle()) << cosa;
            EXPECT_NE(w->windowHandle()->transientParent(), nullptr) << cosa << " has no owner for the window system";
            EXPECT_TRUE(w->isEnabled()) << cosa;
            EXPECT_NE(w->windowType(), Qt::Window) << cosa << " can go under its owner";
        }
        chiudiTutte();
    }
    EXPECT_GE(aperte, 5) << "the items opened the windows of the workstation";

    // A window a window opens: the numbering window of a new panel, opened by the panel list,
    // which it disables meanwhile.
    principale().ui().mnuImpostaPeriferiche->trigger();
    FrmLPeriferiche* lista = o().finestrePeriferiche.FinestraLista();
    ASSERT_TRUE(lista && lista->isVisible());
    lista->NuovaPerButton_Click();
    ASSERT_NE(lista->numerazione(), nullptr);
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_TRUE(lista->numerazione()->isEnabled()) << "usable while the list that opened it is disabled";
    EXPECT_EQ(disposizione().Proprietario(*lista->numerazione()), lista);
    EXPECT_EQ(lista->numerazione()->windowHandle()->transientParent(), lista->windowHandle());
    chiudiTutte();
}

TEST_F(FinestrePostazione, ClosingTheMainWindowIsTheExitWithItsConfirmation) {
    FrmConferma& conferma = o().frame.Conferma();
    // Refused: the main window stays, usable.
    EXPECT_FALSE(principale().close());
    ASSERT_TRUE(conferma.aperto());
    EXPECT_EQ(conferma.AzioneConferma, FrmConferma::Uscita);
    EXPECT_FALSE(principale().isEnabled());
    conferma.AnnullaButton_Click();
    EXPECT_TRUE(principale().isVisible());
    EXPECT_TRUE(principale().isEnabled());
    EXPECT_EQ(terminazioni, 0);

    // While a window of its own keeps it disabled, closing it does nothing.
    principale().ui().mnuinfo->trigger();
    ASSERT_FALSE(principale().isEnabled());
    EXPECT_FALSE(principale().close());
    EXPECT_FALSE(conferma.aperto());
    chiudiTutte();

    // Confirmed: the program ends (with a receiver-bus line only, at once).
    EXPECT_FALSE(principale().close());
    ASSERT_TRUE(conferma.aperto());
    conferma.ContinuaButton_Click();
    EXPECT_EQ(terminazioni, 1);
}

TEST_F(FinestrePostazione, AnAlarmsWindowsSitUnderTheMenuAndClearOfOneAnother) {
    o().eventi.codaEventi.NuovoEvento(kOra, k, 12, 3, 0);
    o().tickPrincipale.Tick();   // dispatch: the reception window and the pop-up
    o().tickPrincipale.Tick();   // the acknowledgement window
    FrmRicezione* ricezione = o().finestreEventi.frmRicezione.get();
    frmAck* ack = o().finestreEventi.finestraAck();
    frmMsg& popup = o().finestreEventi.Popup();
    ASSERT_TRUE(ricezione && ricezione->isVisible());
    ASSERT_TRUE(ack && ack->isVisible());
    ASSERT_TRUE(popup.isVisible());

    for (QWidget* w : std::initializer_list<QWidget*>{ricezione, ack, &popup}) {
        EXPECT_FALSE(w->frameGeometry().intersects(menu())) << w->objectName().toStdString() << " covers the menu";
        EXPECT_EQ(w->windowHandle()->transientParent(), principale().windowHandle()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(popup.frameGeometry().intersects(ack->frameGeometry())) << "the pop-up covers the alarm waiting";
    EXPECT_FALSE(ack->findChild<QPushButton*>("VerbaleButton")->isEnabled()) << "no reports archive to write to";

    // The exit asked for meanwhile: a question above what the alarms raise.
    principale().ui().mnuUscita->trigger();
    FrmConferma& conferma = o().frame.Conferma();
    ASSERT_TRUE(conferma.isVisible());
    EXPECT_TRUE(conferma.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(disposizione().DomandaAperta());
    o().eventi.codaEventi.NuovoEvento(kOra, k, 13, 4, 0);
    o().tickPrincipale.Tick();
    EXPECT_FALSE(popup.frameGeometry().intersects(conferma.frameGeometry()));
}

TEST_F(FinestrePostazione, TheReceptionListsKeepTheirPlaceWhetherStateIconsShowOrNot) {
    principale().ui().mnuricezione->trigger();
    FrmRicezione* f = o().finestreEventi.frmRicezione.get();
    ASSERT_TRUE(f && f->isVisible());
    Ricezione& r = *o().eventi.ricezione;
    auto posti = [f] {
        QApplication::processEvents();
        QList<QRect> out;
        for (QWidget* w : std::initializer_list<QWidget*>{f->ui().ListaEventi, f->ui().ListaPeriferiche,
                                                           f->ui().SpegniButton, f->ui().ChiudiButton})
            out << QRect(w->mapTo(f, QPoint(0, 0)), w->size());
        return out;
    };
    auto iconeMostrate = [f] {
        int n = 0;
        for (int i = 0; i < 14; ++i) n += f->Img(i)->isVisible();
        return n;
    };
    r.Img_Click(13);   // the whole list: no icon shown
    ASSERT_EQ(iconeMostrate(), 0);
    const QList<QRect> senza = posti();
    r.Img_Click(2);    // a filter: the icon that brings back the whole list shows
    ASSERT_GT(iconeMostrate(), 0);
    EXPECT_EQ(posti(), senza);
    r.Img_Click(13);
    EXPECT_EQ(posti(), senza);
}


TEST_F(FinestrePostazione, TheAlarmsWindowsHaveTheirCaptionsInTheLanguageInForce) {
    QStringList titoliInglesi;
    for (int16_t lingua : {1, 2}) {
        SCOPED_TRACE(lingua);
        p->ScegliLingua(lingua);
        const Testi& t = Testi::istanza();
        o().eventi.codaEventi.NuovoEvento(kOra, k, 12, 3, 0);
        o().tickPrincipale.Tick();
        o().tickPrincipale.Tick();
        frmAck* ack = o().finestreEventi.finestraAck();
        ASSERT_NE(ack, nullptr);
        frmComandi& comandi = *o().finestreEventi.finestraComandi;
        comandi.Mostra();
        const std::pair<QWidget*, int16_t> finestre[] = {
            {o().finestreEventi.frmRicezione.get(), 226}, {ack, frmAck::TestoTitolo},
            {&o().finestreEventi.Popup(), frmMsg::TestoTitolo}, {&comandi, frmComandi::TestoTitolo}};
        QStringList titoli;
        for (const auto& [w, testo] : finestre) {
            EXPECT_FALSE(w->windowTitle().isEmpty()) << w->objectName().toStdString();
            EXPECT_EQ(w->windowTitle(), t.Testo(testo)) << w->objectName().toStdString();
            titoli << w->windowTitle();
        }
        EXPECT_TRUE(o().finestreEventi.Popup().windowFlags() & Qt::WindowTitleHint) << "the pop-up shows its caption";
        if (lingua == 1) titoliInglesi = titoli;
        else EXPECT_NE(titoli, titoliInglesi);
        // Acknowledged, and the pop-up gone, before the next language.
        ack->findChild<QAbstractButton*>("AckCommand")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        o().finestreEventi.Popup().Timer1_Timer();
        o().finestreEventi.Popup().Timer1_Timer();
        comandi.Nascondi();
        o().tickPrincipale.Tick();
    }
    p->ScegliLingua(1);
}

TEST_F(FinestrePostazione, EveryToolbarKeyShowsAPictureOfItsOwn) {
    QList<QImage> immagini;
    for (QAction* a : principale().ui().Toolbar1->actions()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        ASSERT_FALSE(a->icon().isNull()) << "a bare letter";
        const QImage i = a->icon().pixmap(32, 32).toImage();
        EXPECT_FALSE(immagini.contains(i)) << "the same picture as another key";
        immagini << i;
    }
    EXPECT_EQ(immagini.size(), 10);

    // The walk-test key: the running picture during a walk test, its own after it.
    QAction* walk = principale().ui().Toolbar1_i;
    const QImage ferma = walk->icon().pixmap(32, 32).toImage();
    o().frame.ImmagineWalkTest(true);
    EXPECT_NE(walk->icon().pixmap(32, 32).toImage(), ferma);
    o().frame.ImmagineWalkTest(false);
    ASSERT_FALSE(walk->icon().isNull());
    EXPECT_EQ(walk->icon().pixmap(32, 32).toImage(), ferma);
}


TEST_F(FinestrePostazione, TheMenusStayWithTheOperatorWhileTheReceptionWindowIsShown) {
    principale().ui().mnuricezione->trigger();
    FrmRicezione* ricezione = o().finestreEventi.frmRicezione.get();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ricezione));

    // A click on the usable main window (its menu bar): the focus stays there.
    principale().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &principale());
    EXPECT_TRUE(ricezione->isVisible());

    // Held disabled by the window on top of the stack: that window comes back.
    principale().setEnabled(false);
    ricezione->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ricezione));
    principale().activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ricezione)) << "the window holding the main window is brought back";
    principale().setEnabled(true);
}

} // namespace
} // namespace korb
