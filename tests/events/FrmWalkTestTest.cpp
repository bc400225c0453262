// The walk-test window over its model, offscreen: its texts, its tabs and lists as the
// operator clicks them.
#include "events/finestre/FrmWalkTest.h"
#include "tests/events/BancoWalkTest.h"
#include "ui_FrmWalkTest.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

struct FinestraWalkTest : test::BancoWalkTest, ::testing::Test {
    bool testi = (Testi::istanza().Init(650, dir.percorso()), true);   // the language texts, before the window
    FrmWalkTest f{modello};
    Ui::FrmWalkTest& u() { return f.ui(); }
    QStringList righe(QListView* v) {
        QStringList r;
        for (int i = 0; i < v->model()->rowCount(); ++i) r << v->model()->index(i, 0).data().toString();
        return r;
    }
    void seleziona(QListView* v, std::initializer_list<int> righe) {
        v->selectionModel()->clearSelection();
        for (int r : righe) v->selectionModel()->select(v->model()->index(r, 0), QItemSelectionModel::Select);
    }
};

TEST_F(FinestraWalkTest, TabsListsAndButtonsFollowTheSelectedTabsKey) {
    ASSERT_TRUE(modello.Apri(1));
    ASSERT_TRUE(f.isVisible());
    const Testi& t = Testi::istanza();
    ASSERT_FALSE(t.Testo(527).isEmpty());
    EXPECT_EQ(u().ChiudiButton->text(), t.Testo(227));
    EXPECT_EQ(u().ContinuaButton->text(), t.Testo(329));
    EXPECT_EQ(u().IniziaWalkTestButton->text(), t.Testo(527));
    EXPECT_EQ(u().TerminaWalkTestButton->text(), t.Testo(528));
    EXPECT_EQ(u().Etichetta_0->title(), t.Testo(529));
    EXPECT_EQ(u().Etichetta_1->title(), t.Testo(530));
    EXPECT_EQ(u().Label1->text(), t.Testo(531));
    EXPECT_EQ(u().Label2->text(), "Centrale 10");
    EXPECT_TRUE(u().IniziaWalkTestButton->isVisible());
    EXPECT_FALSE(u().TerminaWalkTestButton->isVisible());
    EXPECT_FALSE(u().ContinuaButton->isVisible());
    EXPECT_FALSE(u().Etichetta_0->isVisible());

    u().IniziaWalkTestButton->click();
    ASSERT_TRUE(modello.Apri(2));
    u().IniziaWalkTestButton->click();
    QTabBar* tabs = u().OnWalkTest;
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabData(0).toString(), "Key1");
    EXPECT_EQ(tabs->tabData(1).toString(), "Key2");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(righe(u().WalkZone_0), (QStringList{"Cassa", "Caveau", "Atrio", "Sala"}));
    EXPECT_TRUE(u().TerminaWalkTestButton->isVisible());
    EXPECT_TRUE(u().ContinuaButton->isVisible());
    EXPECT_FALSE(u().IniziaWalkTestButton->isVisible());

    // Ticking with nothing selected beeps; with a selection it marks the tab's own key.
    seleziona(u().WalkZone_0, {});
    u().AggiungiButton->click();
    EXPECT_EQ(avvisi.beep, 1);
    seleziona(u().WalkZone_0, {1});
    u().AggiungiButton->click();
    EXPECT_EQ(righe(u().WalkZone_1), QStringList{"Caveau"});
    EXPECT_EQ(mark(2, 2), -1);
    EXPECT_EQ(mark(1, 2), 0);
    // The picture of the window, kept where KORB_CATTURE says (docs/ when made for them).
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(f.grab().save(QDir(cartella).filePath("FrmWalkTest.png")));

    tabs->setCurrentIndex(0);
    EXPECT_EQ(righe(u().WalkZone_0), (QStringList{"Ingresso", "Corridoio", "Magazzino", "Ufficio"}));
    EXPECT_TRUE(righe(u().WalkZone_1).isEmpty());
    EXPECT_FALSE(u().Etichetta_1->isVisible() && !righe(u().WalkZone_1).isEmpty());
    seleziona(u().WalkZone_0, {0, 1, 2, 3});
    u().AggiungiButton->click();
    EXPECT_FALSE(u().WalkZone_0->isVisible());
    EXPECT_TRUE(u().Label1->isVisible());
    EXPECT_EQ(S(1).TestCompleto, -1);
    // Test again.
    seleziona(u().WalkZone_1, {3});
    u().RipetiTestButton->click();
    EXPECT_EQ(righe(u().WalkZone_0), QStringList{"Ufficio"});
    EXPECT_TRUE(u().WalkZone_0->isVisible());
    EXPECT_EQ(mark(1, 5), 0);

    // A report of the selected tab's key moves its zone at once.
    EXPECT_EQ(filtro.FiltroDuplicati(test::OraBanco, 1, 12, 5), 0);
    EXPECT_TRUE(righe(u().WalkZone_0).isEmpty());

    // "Continue" hides the window with the tests going on.
    u().ContinuaButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(stato.NessunDialogo);
    EXPECT_EQ(pulsante.immagini.back(), true);
    EXPECT_EQ(S(1).WalkTest, -1);
    EXPECT_EQ(S(2).WalkTest, -1);

    // From the toolbar: no start, a tab per test; ending both leaves nothing to show.
    ASSERT_TRUE(modello.ApriDaMenu());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(u().IniziaWalkTestButton->isVisible());
    EXPECT_TRUE(u().Label2->text().isEmpty());
    EXPECT_EQ(tabs->count(), 2);
    u().TerminaWalkTestButton->click();
    u().TerminaWalkTestButton->click();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_FALSE(u().TerminaWalkTestButton->isVisible());
    EXPECT_FALSE(u().Etichetta_0->isVisible());
    EXPECT_EQ(pulsante.immagini.back(), false);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(modello.WalkTestAperto());
    EXPECT_EQ(pila.conta(), 1);
}

} // namespace
} // namespace korb
