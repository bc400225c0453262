// The panel list window, its rows and the panel numbering window under offscreen Qt, over the
// panel lists of a data folder, with what they open recorded.
#include "peripherals/ListaPeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/finestre/FrmLPeriferiche.h"
#include "peripherals/finestre/FrmNmPeriferica.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"
#include "ui_FrmLPeriferiche.h"
#include "ui_FrmNmPeriferica.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

QString T(int n) { return Testi::istanza().Testo(int16_t(n)); }

class AzioniFinte : public AzioniListaPeriferiche {
public:
    explicit AzioniFinte(const ListePeriferiche& l) : liste(l) {}
    bool PeriferichePermesse() const override { return permesso; }
    const ListePeriferiche* ListeNumerazione() const override { return &liste; }
    int16_t ServIdProprio() const override { return 1; }
    void NuovaPeriferica(int16_t n) override { chiamate << QStringLiteral("nuova %1").arg(n); }
    void ApriPeriferica() override { chiamate << QStringLiteral("apri"); }
    void ChiediCancellazione(const QString& riga) override { chiamate << QStringLiteral("cancella [%1]").arg(riga); }
    void ListaChiusa() override { chiamate << QStringLiteral("chiusa"); }
    void Beep() override { chiamate << QStringLiteral("beep"); }

    const ListePeriferiche& liste;
    bool permesso = true;
    QStringList chiamate;
};

class FrmLPerifericheTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    FrmLPerifericheTest() : liste(linee, *db, ServiziListePeriferiche{righe, annunci, annunci.diritti}, nullptr, orologio) {}
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }

    void elenca(int16_t ServId, int16_t cod, const QString& nome = QStringLiteral("Pannello")) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.Descrizione = nome;
        liste.UpdateListaTotalePeriferiche(P, -1);
    }
    FrmLPeriferiche& finestra() {
        w = std::make_unique<FrmLPeriferiche>(FrmLPeriferiche::Collegamenti{righe, azioni});
        w->Etichetta(Testi::istanza());
        w->show();
        return *w;
    }
    QStringList testi() const {
        QStringList out;
        for (int r = 0; r < righe.Num(); ++r) out << QStringLiteral("%1=%2").arg(righe.testo(r)).arg(righe.codice(r));
        return out;
    }

    test::LineeFinte linee;
    test::ServiziListeFinti annunci;
    ListaPeriferiche righe;
    ListePeriferiche liste;
    AzioniFinte azioni{liste};
    std::unique_ptr<FrmLPeriferiche> w;
};

TEST_F(FrmLPerifericheTest, TheRowsAreTheOwnServersPanelsSortedAndAStoreAddsOneRowThenReplacesIt) {
    elenca(1, 12, "Banca");
    elenca(2, 3, "Remoto");   // another server's panel has no row
    elenca(1, 4, "Posta");
    elenca(1, 120, "Museo");
    liste.LoadListaPeriferiche();
    EXPECT_EQ(testi(), (QStringList{"004 Posta=4", "012 Banca=12", "120 Museo=120"}));

    Periferica P;
    clearperiferica(1, 7, P, impostazioni);
    P.Descrizione = "Nuova";
    ASSERT_TRUE(liste.RegPeriferica(P).ok());
    EXPECT_EQ(testi(), (QStringList{"004 Posta=4", "007 Nuova=7", "012 Banca=12", "120 Museo=120"}));
    P.Descrizione = "Alfa";   // stored again: its row is replaced, not doubled
    ASSERT_TRUE(liste.RegPeriferica(P).ok());
    EXPECT_EQ(testi(), (QStringList{"004 Posta=4", "007 Alfa=7", "012 Banca=12", "120 Museo=120"}));

    righe.RemPerDaListaPeriferiche(12);
    righe.RemPerDaListaPeriferiche(55);   // no such row: nothing
    EXPECT_EQ(testi(), (QStringList{"004 Posta=4", "007 Alfa=7", "120 Museo=120"}));
}

TEST_F(FrmLPerifericheTest, OpenDeleteAndDoubleClickNeedASelectedRow) {
    elenca(1, 12, "Banca");
    elenca(1, 13, "Posta");
    FrmLPeriferiche& f = finestra();
    Ui::FrmLPeriferiche& u = f.ui();
    EXPECT_EQ(u.ApriPerButton->text(), T(163));
    EXPECT_EQ(u.frmlistaperiferiche->title(), T(162));

    // Before the rows are loaded the open button is off; an empty list keeps it off.
    f.RigheCaricate();
    EXPECT_FALSE(u.ApriPerButton->isEnabled());
    liste.LoadListaPeriferiche();
    f.RigheCaricate();
    ASSERT_TRUE(u.ApriPerButton->isEnabled());
    EXPECT_EQ(f.PerifericaSelezionata(), 12);   // the first row is selected at load

    u.ListaPeriferiche->clearSelection();
    EXPECT_EQ(f.PerifericaSelezionata(), -1);
    u.ApriPerButton->click();
    u.CancellaPerButton->click();
    f.ListaPeriferiche_DblClick();
    EXPECT_TRUE(azioni.chiamate.isEmpty()) << azioni.chiamate.join(", ").toStdString();

    u.ListaPeriferiche->setCurrentIndex(righe.index(1));
    ASSERT_EQ(f.PerifericaSelezionata(), 13);
    u.ApriPerButton->click();
    emit u.ListaPeriferiche->doubleClicked(righe.index(1));
    u.CancellaPerButton->click();
    EXPECT_EQ(azioni.chiamate, (QStringList{"apri", "apri", "cancella [013 Posta]"}));

    // The selected row deleted: nothing is selected any more; another row's removal keeps it.
    elenca(1, 14, "Museo");
    righe.AggiungiRigaListaPeriferiche("014 Museo", 14);
    righe.RemPerDaListaPeriferiche(14);
    EXPECT_EQ(f.PerifericaSelezionata(), 13);
    righe.RemPerDaListaPeriferiche(13);
    EXPECT_EQ(f.PerifericaSelezionata(), -1);

    // Without the panels right the buttons are off and do nothing.
    azioni.chiamate.clear();
    azioni.permesso = false;
    f.AggiornaDiritti();
    u.ListaPeriferiche->setCurrentIndex(righe.index(0));
    for (QPushButton* b : {u.NuovaPerButton, u.ApriPerButton, u.CancellaPerButton}) EXPECT_FALSE(b->isEnabled());
    f.NuovaPerButton_Click();
    f.ApriPerButton_Click();
    f.CancellaPerButton_Click();
    EXPECT_TRUE(azioni.chiamate.isEmpty());
    EXPECT_EQ(f.numerazione(), nullptr);

    // Closing hides the window, keeping it and its rows.
    azioni.permesso = true;
    u.ChiudiButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(righe.Num(), 1);
    EXPECT_EQ(azioni.chiamate, QStringList{"chiusa"});
}

TEST_F(FrmLPerifericheTest, TheNumberingWindowTakesAFreeNumberOfTheOwnServer) {
    elenca(1, 1);
    elenca(1, 2);
    elenca(1, 4);
    elenca(2, 3);   // another server's 3 is free here
    elenca(2, 9);
    FrmLPeriferiche& f = finestra();
    f.NuovaPerButton_Click();
    FrmNmPeriferica* n = f.numerazione();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(f.isEnabled());
    Ui::FrmNmPeriferica& u = n->ui();
    EXPECT_EQ(u.frmNumPeriferica->title(), T(128));
    EXPECT_EQ(u.NmPeriferica->text(), "003");   // the proposal
    EXPECT_TRUE(u.ContinuaNumPerButton->isEnabled());

    struct Caso {
        const char* testo;
        bool abilitato;
    } casi[] = {
        {"004", false},   // the own server's
        {"009", true},    // another server's number
        {"12", false},    // two places only
        {"", false},
        {"000", true},    // three places, a number nobody uses
    };
    for (const Caso& c : casi) {
        u.NmPeriferica->clear();
        QTest::keyClicks(u.NmPeriferica, QString::fromLatin1(c.testo));
        EXPECT_EQ(u.ContinuaNumPerButton->isEnabled(), c.abilitato) << c.testo;
    }
    // "000" only beeps: the window stays, with its number.
    u.ContinuaNumPerButton->click();
    EXPECT_EQ(azioni.chiamate, QStringList{"beep"});
    ASSERT_EQ(f.numerazione(), n);
    EXPECT_EQ(u.NmPeriferica->text(), "000");

    u.NmPeriferica->clear();
    QTest::keyClicks(u.NmPeriferica, "009");
    u.ContinuaNumPerButton->click();
    EXPECT_EQ(azioni.chiamate, (QStringList{"beep", "nuova 9"}));
    EXPECT_FALSE(n->isVisible());
    // The list window stays disabled: the settings window enables it when it closes.
    EXPECT_FALSE(f.isEnabled());
    f.RiabilitaLPeriferiche(true);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(f.ui().ApriPerButton->isEnabled());

    // A cancel enables the list window again, and opens nothing.
    f.NuovaPerButton_Click();
    ASSERT_NE(f.numerazione(), nullptr);
    f.numerazione()->ui().AnnullaNumPerButton->click();
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(azioni.chiamate.size(), 2);
}

TEST_F(FrmLPerifericheTest, WithEveryNumberUsedTheProposalIsOneAndContinueStaysDisabled) {
    for (int16_t c = 1; c <= 999; ++c) elenca(1, c);
    FrmLPeriferiche& f = finestra();
    f.NuovaPerButton_Click();
    ASSERT_NE(f.numerazione(), nullptr);
    Ui::FrmNmPeriferica& u = f.numerazione()->ui();
    EXPECT_EQ(u.NmPeriferica->text(), "001");
    EXPECT_FALSE(u.ContinuaNumPerButton->isEnabled());
    f.numerazione()->ContinuaNumPerButton_Click();
    EXPECT_EQ(azioni.chiamate, QStringList{"beep"});
}

} // namespace
} // namespace korb
