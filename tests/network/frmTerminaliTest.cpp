// The terminal assignment and event filter windows, under offscreen Qt, over a server's
// terminal line with a real Links.mdb.
#include "base/NomiEventi.h"
#include "network/AssegnazioneTerminali.h"
#include "network/frmTermEventi.h"
#include "network/frmTerminali.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"
#include "tests/lines/TerminaliDiProva.h"
#include "tests/support/DatiProva.h"
#include "ui_frmTermEventi.h"
#include "ui_frmTerminali.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace korb {
namespace {

QStringList Testi_(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

class frmTerminaliTest : public ::testing::Test, public test::TerminaliDiProva {
protected:
    void SetUp() override {
        Testi::istanza().Init(650, t.cartella.percorso());
        Testi::istanza().SetLingua(1);
        t.nomi.LoadNomiEventi(Testi::istanza());
        ter = lineaTER({2, 9}, {9});
        S(ter, 2).Descrizione.clear();   // a remote workstation without description
        t.avvia();
        nord = pannello(1, 5, QStringLiteral("Filiale nord"));
        sud = pannello(1, 7, QStringLiteral("Agenzia sud"));
        porto = pannello(1, 12, QStringLiteral("Magazzino porto"));
        altro = pannello(3, 4, QStringLiteral("Banca remota"));   // another server's panel
        assegna(ter, 1, {nord});
        S(ter, 1).operatoreLoggato = -1;
        ASSERT_TRUE(t.cfg.SaveTerminalsLinks(ter));
        // A row of no station of the line: it goes only when the table is rewritten.
        ASSERT_TRUE(test::EseguiSql(t.cartella.percorso(), "Links.mdb",
                                    "INSERT INTO terminals (ServId, codperiferica, idscheda) VALUES (5, 5, 555)", {})
                        .ok());
        chiamate();
    }
    void apri() {
        f.Mostra();
        ASSERT_TRUE(f.isVisible());
    }
    // Selects the row of `testo` in list i (a click, as the operator makes it).
    void scegli(int i, const QString& testo) {
        QListWidget* l = f.ListaAlcune(i);
        const auto v = l->findItems(testo, Qt::MatchExactly);
        ASSERT_EQ(v.size(), 1) << testo.toStdString();
        l->clearSelection();
        l->setCurrentItem(v[0]);
        v[0]->setSelected(true);
        emit l->itemClicked(v[0]);
    }
    QList<PerTerminale> lista(int s) {
        QList<PerTerminale> r;
        for (int i = 1; i <= S(ter, s).numPerTerminale; ++i) r << S(ter, s).listaPerTerminale[i];
        return r;
    }

    int ter = 0;
    int16_t nord = 0, sud = 0, porto = 0, altro = 0;
    int abilitazioni = 0;
    AssegnazioneTerminali modello{{t.cfg, liste, terminali, t.comm}};
    frmTerminali f{{modello, t.nomi, [this] { ++abilitazioni; }}};
};

TEST_F(frmTerminaliTest, TheWindowShowsTheWorkstationsAndThePanelsWithTheirTexts) {
    apri();
    const Testi& tx = Testi::istanza();
    Ui::frmTerminali& u = f.ui();
    ASSERT_EQ(tx.Testo(291), "Panels");   // the language texts are there
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(f.findChild<QFrame*>("Panel3D1"), nullptr);
    EXPECT_EQ(u.FrmElenchi0->title(), tx.Testo(291));
    EXPECT_EQ(u.FrmElenchi1->title(), tx.Testo(292));
    EXPECT_EQ(u.FiltroEventiButton->text(), tx.Testo(315));
    EXPECT_EQ(u.RegistraButton->text(), tx.Testo(167));
    EXPECT_EQ(u.AnnullaButton->text(), tx.Testo(168));
    ASSERT_EQ(u.ListaTerminali->count(), 2);
    EXPECT_EQ(u.ListaTerminali->itemText(0), "01-02 Terminale 2");
    EXPECT_EQ(u.ListaTerminali->itemText(1), t.cfg.GetDescrSchedinoTCP(ter, 2));
    // The first workstation: its panel on the right, this server's other panels and the other
    // server's on the left, sorted, the first selected; only the add button applies.
    EXPECT_EQ(Testi_(f.ListaAlcune(1)), QStringList{"01-005 Filiale nord"});
    EXPECT_EQ(Testi_(f.ListaAlcune(0)), (QStringList{"01-007 Agenzia sud", "01-012 Magazzino porto", "03-004 Banca remota"}));
    EXPECT_EQ(f.ListaAlcune(0)->selectedItems().value(0)->text(), "01-007 Agenzia sud");
    EXPECT_FALSE(u.AggiungiButton->isHidden());
    EXPECT_TRUE(u.TogliButton->isHidden());
    EXPECT_FALSE(u.FiltroEventiButton->isEnabled());   // a local workstation has no filter
    // The remote one is offered this server's panels only, and its filter.
    u.ListaTerminali->setCurrentIndex(1);
    f.ListaTerminali_Click(1);
    EXPECT_EQ(Testi_(f.ListaAlcune(0)), (QStringList{"01-005 Filiale nord", "01-007 Agenzia sud", "01-012 Magazzino porto"}));
    EXPECT_TRUE(Testi_(f.ListaAlcune(1)).isEmpty());
    EXPECT_TRUE(u.FiltroEventiButton->isEnabled());

    u.ListaTerminali->setCurrentIndex(0);
    f.ListaTerminali_Click(0);
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", t.cartella.percorso());
    EXPECT_TRUE(f.grab().save(QDir(cartella).filePath("frmTerminali.png")));
}

TEST_F(frmTerminaliTest, RemovingAndAddingBackAPanelIsNoChange) {
    apri();
    scegli(1, "01-005 Filiale nord");
    EXPECT_FALSE(f.ui().TogliButton->isHidden());
    f.Togli();
    EXPECT_TRUE(Testi_(f.ListaAlcune(1)).isEmpty());
    EXPECT_EQ(f.ListaAlcune(0)->selectedItems().value(0)->text(), "01-005 Filiale nord");
    f.Aggiungi();
    EXPECT_EQ(Testi_(f.ListaAlcune(1)), QStringList{"01-005 Filiale nord"});
    const QStringList prima = righeTerminals();
    f.RegistraButton_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(abilitazioni, 1);
    EXPECT_TRUE(chiamate().isEmpty());
    EXPECT_EQ(righeTerminals(), prima);   // the row of no station is still there: not rewritten
    EXPECT_EQ(lista(1), (QList<PerTerminale>{{5, 1, nord}}));
}

TEST_F(frmTerminaliTest, TwoPanelsAddedSendTheNewListAndRewriteTheLinesRows) {
    assegna(ter, 2, {sud});   // the remote station's own, kept by the rewrite
    apri();
    scegli(0, "01-012 Magazzino porto");
    f.Aggiungi();
    EXPECT_EQ(f.ListaAlcune(1)->selectedItems().value(0)->text(), "01-012 Magazzino porto");
    scegli(0, "03-004 Banca remota");
    f.Aggiungi();
    EXPECT_EQ(Testi_(f.ListaAlcune(1)), (QStringList{"01-005 Filiale nord", "01-012 Magazzino porto", "03-004 Banca remota"}));
    EXPECT_TRUE(chiamate().isEmpty());   // nothing leaves before the save
    f.RegistraButton_Click();
    EXPECT_EQ(chiamate(), (QStringList{"1/1 InizioLista", "1/1 VoceLista(1,5,14:0519122026)", "1/1 VoceLista(1,12,14:0519122026)",
                                       "1/1 VoceLista(3,4,14:0519122026)", "1/1 FineLista"}));
    EXPECT_EQ(righeTerminals(), (QStringList{"1|5|102", "1|12|102", "3|4|102", "1|7|109"}));
    EXPECT_EQ(lista(1), (QList<PerTerminale>{{5, 1, nord}, {12, 1, porto}, {4, 3, altro}}));
    EXPECT_EQ(t.comm.TimerTick(ter)->intervallo(), 100);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(frmTerminaliTest, CancelChangesNothing) {
    apri();
    scegli(1, "01-005 Filiale nord");
    f.Togli();
    scegli(0, "01-007 Agenzia sud");
    f.Aggiungi();
    const QStringList prima = righeTerminals();
    f.AnnullaButton_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(abilitazioni, 1);
    EXPECT_EQ(lista(1), (QList<PerTerminale>{{5, 1, nord}}));
    EXPECT_EQ(righeTerminals(), prima);
    EXPECT_TRUE(chiamate().isEmpty());
}

TEST_F(frmTerminaliTest, AFailedSaveTellsTheOperatorAndTheLinesStayAsLinksMdb) {
    ASSERT_TRUE(test::EseguiSql(t.cartella.percorso(), "Links.mdb",
                                "CREATE TRIGGER guasto BEFORE INSERT ON terminals BEGIN SELECT RAISE(ABORT, 'disk full'); END", {})
                    .ok());
    apri();
    scegli(0, "01-007 Agenzia sud");
    f.Aggiungi();
    const QStringList prima = righeTerminals();
    f.RegistraButton_Click();
    ASSERT_NE(f.avviso(), nullptr);
    EXPECT_EQ(f.avviso()->text(), Testi::istanza().Testo(frmTerminali::TestoNonSalvato));
    EXPECT_TRUE(f.isVisible());   // the window keeps the changes
    EXPECT_EQ(abilitazioni, 0);
    EXPECT_EQ(Testi_(f.ListaAlcune(1)), (QStringList{"01-005 Filiale nord", "01-007 Agenzia sud"}));
    EXPECT_EQ(righeTerminals(), prima);
    EXPECT_EQ(lista(1), (QList<PerTerminale>{{5, 1, nord}}));   // as the file holds it
    EXPECT_TRUE(chiamate().isEmpty());
    // Mended, the same save goes through.
    ASSERT_TRUE(test::EseguiSql(t.cartella.percorso(), "Links.mdb", "DROP TRIGGER guasto", {}).ok());
    f.RegistraButton_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(lista(1), (QList<PerTerminale>{{5, 1, nord}, {7, 1, sud}}));
}

TEST_F(frmTerminaliTest, AServerWithoutTerminalLineShowsNoWorkstationAndSaveOnlyCloses) {
    t.cfg.Seriali[ter].ImpostaTipo(TipoLinea::MON);
    apri();
    EXPECT_TRUE(f.ui().ListaTerminali->isHidden());
    EXPECT_TRUE(f.ListaAlcune(1)->isHidden());
    EXPECT_EQ(modello.Linea, -1);
    const QStringList prima = righeTerminals();
    f.RegistraButton_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(abilitazioni, 1);
    EXPECT_EQ(righeTerminals(), prima);
    EXPECT_TRUE(chiamate().isEmpty());
}

// The remote workstation's filter: type 12 moved to the types not forwarded, saved by the
// assignment window into Schedini; a remote station with nobody logged in is sent nothing.
TEST_F(frmTerminaliTest, TheEventFilterOfARemoteWorkstationIsSavedWithTheAssignments) {
    apri();
    f.ui().ListaTerminali->setCurrentIndex(1);
    f.ListaTerminali_Click(1);
    f.FiltroEventiButton_Click();
    EXPECT_FALSE(f.isEnabled());
    frmTermEventi& e = *f.FinestraFiltro();
    ASSERT_TRUE(e.isVisible());
    const Testi& tx = Testi::istanza();
    EXPECT_EQ(e.ui().frmlistaAlcune->title(), tx.Testo(315) + " : " + t.cfg.GetDescrSchedinoTCP(ter, 2));
    EXPECT_EQ(e.FrmElenchi(0)->title(), tx.Testo(316));
    EXPECT_EQ(e.FrmElenchi(1)->title(), tx.Testo(317));
    EXPECT_EQ(e.ui().RegistraButton->text(), tx.Testo(167));
    EXPECT_EQ(e.ui().AnnullaButton->text(), tx.Testo(252));
    EXPECT_EQ(e.ListaAlcune(0)->count(), 0);   // "1": every type forwarded
    EXPECT_EQ(e.ListaAlcune(1)->count(), t.nomi.NumTipiEvento);

    // Nothing selected: a beep, nothing moves.
    e.ListaAlcune(1)->clearSelection();
    e.TogliButton_Click();
    EXPECT_EQ(e.ListaAlcune(0)->count(), 0);
    const auto voce = e.ListaAlcune(1)->findItems(t.nomi.nome(12), Qt::MatchExactly);
    ASSERT_EQ(voce.size(), 1);
    voce[0]->setSelected(true);
    e.TogliButton_Click();
    ASSERT_EQ(e.ListaAlcune(0)->count(), 1);
    // A double click moves one back and forth.
    emit e.ListaAlcune(1)->itemDoubleClicked(e.ListaAlcune(1)->findItems(t.nomi.nome(1), Qt::MatchExactly).value(0));
    ASSERT_EQ(e.ListaAlcune(0)->count(), 2);
    emit e.ListaAlcune(0)->itemDoubleClicked(e.ListaAlcune(0)->findItems(t.nomi.nome(1), Qt::MatchExactly).value(0));
    ASSERT_EQ(e.ListaAlcune(0)->count(), 1);
    e.RegistraButton_Click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(f.isEnabled());
    QString atteso(t.nomi.NumTipiEvento, QLatin1Char('1'));
    atteso[11] = QLatin1Char('0');
    EXPECT_EQ(S(ter, 2).FiltroEventi, QStringLiteral("1"));   // the live station waits for the save

    f.RegistraButton_Click();
    EXPECT_EQ(S(ter, 2).FiltroEventi, atteso);
    QString salvato;
    test::InterrogaFile(t.cfg.PercorsoFile(), "SELECT FiltroEventi FROM Schedini WHERE IdScheda = 109", [&](QSqlQuery& q) {
        if (q.next()) salvato = q.value(0).toString();
    });
    EXPECT_EQ(salvato, atteso);
    EXPECT_TRUE(chiamate().isEmpty());
}

} // namespace
} // namespace korb
