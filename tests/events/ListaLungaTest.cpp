#include "events/finestre/ListaLunga.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace korb {
namespace {

// A list view prepared for a long list, over 10,000 texts, shown offscreen; the scroll bar's
// paints are counted.
struct ListaLungaTest : ::testing::Test {
    struct Pitture : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    };
    ListaLungaTest() {
        QStringList righe;
        for (int i = 0; i < 10000; ++i) righe << QStringLiteral("10:15 Allarme zona %1").arg(i);
        modello.setStringList(righe);
        PreparaListaLunga(vista);
        vista.setModel(&modello);
        vista.resize(300, 200);
        vista.show();
        gira();
        vista.verticalScrollBar()->installEventFilter(&pitture);
    }
    ~ListaLungaTest() override { vista.hide(); }
    // The turns of the event loop in which the view lays its rows out and repaints.
    static void gira() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    Pitture pitture;
    QStringListModel modello;
    QListView vista;
};

TEST_F(ListaLungaTest, TheScrollBarRepaintsWhenItsLookChangesOnly) {
    modello.insertRows(modello.rowCount(), 1);   // the handle stays at the top, as small as it was
    gira();
    modello.removeRows(modello.rowCount() - 1, 1);
    gira();
    EXPECT_EQ(pitture.n, 0);

    vista.scrollToBottom();
    gira();
    EXPECT_GT(pitture.n, 0);
    const int prima = pitture.n;
    modello.removeRows(0, 9950);   // the handle grows
    gira();
    EXPECT_GT(pitture.n, prima);
}

TEST_F(ListaLungaTest, RowsAreOneLineHighAndAsWideAsTheViewAsItChanges) {
    EXPECT_EQ(vista.gridSize().width(), vista.viewport()->width());
    EXPECT_GE(vista.gridSize().height(), vista.fontMetrics().height());
    EXPECT_EQ(vista.visualRect(modello.index(1)).top() - vista.visualRect(modello.index(0)).top(), vista.gridSize().height());

    vista.resize(500, 200);
    gira();
    EXPECT_EQ(vista.gridSize().width(), vista.viewport()->width());
    QFont f = vista.font();
    f.setPointSize(f.pointSize() * 2);
    vista.setFont(f);
    EXPECT_GE(vista.gridSize().height(), QFontMetrics(f).height());
}

} // namespace
} // namespace korb
