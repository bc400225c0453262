#include "base/DisposizioneFinestre.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace korb {
namespace {

using Posto = DisposizioneFinestre::Posto;

// A main window with a menu bar, a toolbar and its work area below them, filling the screen.
struct Banco : ::testing::Test {
    Banco() {
        principale.setMenuBar(new QMenuBar);
        principale.menuBar()->addMenu(QStringLiteral("Settings"));
        principale.addToolBar(QStringLiteral("Toolbar1"))->addAction(QStringLiteral("a"));
        principale.setCentralWidget(new QLabel(QStringLiteral("work area")));
        principale.setGeometry(0, 0, 800, 600);
        principale.show();
        d.ImpostaPrincipale(&principale);
        d.AssestamentoMs = 0;
    }
    ~Banco() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &principale) w->hide();
    }

    // A window of `dim` (its own size, as its layout would give it), owned for `posto`.
    std::unique_ptr<QDialog> finestra(const char* nome, Posto posto, QSize dim) {
        auto f = std::make_unique<QDialog>();
        f->setObjectName(QLatin1String(nome));
        f->setFixedSize(dim);
        d.Possiedi(*f, posto);
        return f;
    }
    static void Attendi() { QCoreApplication::processEvents(); }

    QMainWindow principale;
    DisposizioneFinestre d;
};

TEST_F(Banco, OwnsAWindowByTheMainWindowOrByTheWindowThatOpensIt) {
    // A plain window becomes a dialog-type window, which the window system keeps above its
    // owner; its other flags stay.
    QWidget finestra(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    d.Possiedi(finestra);
    EXPECT_EQ(finestra.windowType(), Qt::Dialog);
    EXPECT_TRUE(finestra.windowFlags() & Qt::WindowStaysOnTopHint);
    finestra.show();
    ASSERT_TRUE(finestra.windowHandle());
    EXPECT_EQ(finestra.windowHandle()->transientParent(), principale.windowHandle());
    EXPECT_EQ(d.Proprietario(finestra), &principale);

    // A window made as a Qt child of the window that opens it, which disables itself
    // meanwhile: it stays usable, is owned by its opener and goes with it.
    auto* apritore = new QDialog;
    d.Possiedi(*apritore);
    apritore->show();
    QPointer<QDialog> figlia = new QDialog(apritore);
    apritore->setEnabled(false);
    EXPECT_FALSE(figlia->isEnabled()) << "a Qt child window is disabled with its parent";
    DisposizioneFinestre::PossiediDa(*figlia, *apritore);
    figlia->show();
    EXPECT_TRUE(figlia->isEnabled());
    EXPECT_EQ(figlia->windowHandle()->transientParent(), apritore->windowHandle());
    EXPECT_EQ(d.Proprietario(*figlia), apritore);
    delete apritore;
    EXPECT_TRUE(figlia.isNull());

    // Without a main window nothing is owned.
    DisposizioneFinestre senza;
    QWidget sola(nullptr, Qt::Window);
    senza.Possiedi(sola);
    EXPECT_EQ(sola.windowType(), Qt::Window);
    EXPECT_EQ(senza.Proprietario(sola), nullptr);
    EXPECT_EQ(DisposizioneFinestre::Di(sola), nullptr);
}

TEST_F(Banco, AlarmWindowsSitBelowTheMenuAndNeverCoverOneAnother) {
    const QRect area = d.AreaLavoro();
    const int sottoMenu = principale.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(area.top(), sottoMenu);
    EXPECT_GT(area.top(), principale.menuBar()->geometry().bottom());

    auto ricezione = finestra("FrmRicezione", Posto::Lavoro, {600, 420});
    auto ack = finestra("frmAck", Posto::Allarme, {500, 150});
    auto popup = finestra("frmMsg", Posto::Avviso, {300, 90});
    auto conferma = finestra("FrmConferma", Posto::Centro, {300, 120});

    ricezione->show();
    EXPECT_EQ(ricezione->pos(), area.topLeft() + QPoint(8, 8)) << "top-left of the work area";
    ack->show();
    popup->show();
    for (QWidget* w : {ricezione.get(), ack.get(), popup.get()})
        EXPECT_GE(w->frameGeometry().top(), area.top()) << w->objectName().toStdString() << " covers the menu";
    EXPECT_FALSE(popup->frameGeometry().intersects(ack->frameGeometry()));

    popup->hide();
    ack->hide();

    // A window already shown where the new one would go first: the new one takes another of
    // its places, rather than cover it (its buttons, or the alarm's text).
    struct Caso {
        const char* cosa;
        QDialog* nuova;
        QSize dimAltra;
        QPoint (*dove)(const QRect& area, QSize dim);
    };
    const Caso casi[] = {
        {"pop-up over a dialog at the bottom right", popup.get(), {320, 160},
         [](const QRect& a, QSize dim) { return a.bottomRight() - QPoint(dim.width(), dim.height()); }},
        {"pop-up over a dialog at the bottom left", popup.get(), {320, 160},
         [](const QRect& a, QSize dim) { return QPoint(a.left(), a.bottom() - dim.height()); }},
        {"acknowledgement over a dialog at the top centre", ack.get(), {200, 100},
         [](const QRect& a, QSize dim) { return QPoint(a.center().x() - dim.width() / 2, a.top()); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        QDialog altra;
        altra.setFixedSize(c.dimAltra);
        d.Possiedi(altra);
        altra.move(c.dove(area, c.dimAltra));
        altra.show();
        c.nuova->show();
        EXPECT_FALSE(c.nuova->frameGeometry().intersects(altra.frameGeometry()));
        EXPECT_TRUE(area.contains(c.nuova->frameGeometry()));
        c.nuova->hide();
    }

    // With a question open as well.
    ack->show();
    conferma->show();
    popup->show();
    EXPECT_FALSE(popup->frameGeometry().intersects(conferma->frameGeometry()));
    EXPECT_FALSE(popup->frameGeometry().intersects(ack->frameGeometry()));
}

TEST_F(Banco, AWindowTheOperatorMovedComesBackWhereHeLeftIt) {
    auto ack = finestra("frmAck", Posto::Allarme, {400, 150});
    ack->show();
    const QPoint suo = ack->pos();

    // Moved by the program: it is placed by its kind again next time.
    ack->move(suo + QPoint(0, 200));
    ack->hide();
    ack->show();
    EXPECT_EQ(ack->pos(), suo);

    // Moved by the operator through the window system.
    const QPoint scelto(40, 300);   // where the window's area goes, its frame around it
    ack->windowHandle()->setPosition(scelto);
    Attendi();
    ack->hide();
    ack->show();
    EXPECT_EQ(ack->geometry().topLeft(), scelto);

    // The next window of that name, made anew, goes there too, even where it centres itself.
    ack.reset();
    auto nuova = finestra("frmAck", Posto::Allarme, {400, 150});
    nuova->show();
    nuova->move(100, 100);
    EXPECT_EQ(nuova->geometry().topLeft(), scelto);
    Attendi();
    nuova->move(120, 100);
    EXPECT_EQ(nuova->pos(), QPoint(120, 100)) << "later moves of its own are its own";

    // A size the operator chose comes back with the position; a window he never moved keeps
    // its place by kind.
    auto lista = std::make_unique<QDialog>();
    lista->setObjectName(QStringLiteral("FrmLPeriferiche"));
    lista->resize(300, 200);
    d.Possiedi(*lista, Posto::Centro);
    lista->show();
    lista->windowHandle()->resize(420, 260);
    Attendi();
    lista->hide();
    lista->show();
    EXPECT_EQ(lista->size(), QSize(420, 260));

    // While the window system still places a window, its moves are not the operator's.
    d.AssestamentoMs = 60000;
    auto popup = finestra("frmMsg", Posto::Avviso, {300, 90});
    popup->show();
    const QPoint posto = popup->pos();
    popup->windowHandle()->setPosition(QPoint(10, 400));
    Attendi();
    popup->hide();
    popup->show();
    EXPECT_EQ(popup->pos(), posto);
}

TEST_F(Banco, AQuestionOrAMenuKeepsTheFocusWhileAlarmsRaiseTheirWindows) {
    auto conferma = std::make_unique<QDialog>();
    conferma->setObjectName(QStringLiteral("FrmConferma"));
    d.Domanda(*conferma);
    EXPECT_TRUE(conferma->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d.Proprietario(*conferma), &principale);
    EXPECT_FALSE(d.DomandaAperta());

    auto ack = finestra("frmAck", Posto::Allarme, {400, 150});
    d.Solleva(*ack, true);
    EXPECT_TRUE(ack->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(ack.get())) << "no question open: the alarm's window takes the focus";

    conferma->show();
    conferma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(conferma.get()));
    EXPECT_TRUE(d.DomandaAperta());
    d.Solleva(*ack, true);
    Attendi();
    EXPECT_EQ(QApplication::activeWindow(), conferma.get());

    conferma->hide();
    EXPECT_FALSE(d.DomandaAperta());

    // A menu the operator has open keeps the focus too; the window comes to the front only.
    principale.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale));
    QMenu* menu = principale.menuBar()->actions().first()->menu();
    menu->popup(principale.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_TRUE(d.Attiva(*ack));
    Attendi();
    EXPECT_NE(QApplication::activeWindow(), ack.get());
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_TRUE(d.Attiva(*ack));
    EXPECT_TRUE(QTest::qWaitForWindowActive(ack.get()));
    ack->hide();
    EXPECT_FALSE(d.Attiva(*ack)) << "a window no longer shown";
}

} // namespace
} // namespace korb
