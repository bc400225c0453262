// The sensor-type window in a started workstation: the main menu opens it, its store names the
// type for the panel windows, and once operators exist only an operator holding the
// sensor-types right opens it or stores.
#include "app/Installazione.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "peripherals/CampiSensore.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FrmTipiSensori.h"
#include "peripherals/finestre/ModuloFinestrePeriferiche.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"
#include "views/ModuloViste.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

class TipiSensoriPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        sql("Links.mdb", "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, 1)");
    }
    void TearDown() override {
        if (p && finestra()) finestra()->hide();
    }
    void sql(const QString& file, const QString& istruzione, const Parametri& parametri = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), file, istruzione, parametri);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    void avvia() {
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
    }
    test::Proprietari o() const { return test::Di(*p); }
    QAction* voce() const { return o().principale->ui().mnuImpostaSensori; }
    FrmTipiSensori* finestra() const { return o().finestrePeriferiche.FinestraTipiSensori(); }
    QStringList righeSensori() const {
        QStringList r;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("cfgico.mdb"),
                                        "SELECT idIcone, Descrizione FROM icone WHERE tipo = 2 ORDER BY rowid",
                                        [&](QSqlQuery& q) {
                                            while (q.next()) r << q.value(0).toString() + '|' + q.value(1).toString();
                                        }));
        return r;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    std::unique_ptr<Postazione> p;
};

TEST_F(TipiSensoriPostazione, TheMenuItemOpensTheWindowAndItsStoreNamesTheTypeForThePanelWindows) {
    avvia();
    ASSERT_TRUE(voce()->isEnabled());
    voce()->trigger();
    FrmTipiSensori* w = finestra();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(o().principale->isEnabled());
    // The picture chooser is not there: the pictures do not open it.
    EXPECT_FALSE(w->Img(3)->isEnabled());

    w->DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));
    QTest::mouseClick(w->ImpTipiSensButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(o().principale->isEnabled());
    EXPECT_TRUE(righeSensori().contains("3|Contatto porta")) << righeSensori().join(", ").toStdString();

    // The type choice of a new zone in the panel settings.
    ASSERT_NE(o().finestrePeriferiche.FinestraImpostazioni(), nullptr);
    CampiSensore c;
    o().finestrePeriferiche.Modifica()->addsensore(c, false, o().viste.catalogo);
    ASSERT_EQ(c.tiposensore.size(), 21);
    EXPECT_EQ(c.tiposensore[3], "Contatto porta");

    // Opened again, it shows what is stored; the title bar closes it as cancel does.
    voce()->trigger();
    EXPECT_EQ(w->DescrTipiSensori(3)->text(), "Contatto porta");
    w->DescrTipiSensori(3)->setText(QStringLiteral("Altro"));
    w->close();
    EXPECT_TRUE(o().principale->isEnabled());
    EXPECT_EQ(o().viste.catalogo.NomeTipoSensore(3), "Contatto porta");
}

// Once operators exist, nobody holds a right until one logs in; an operator change while the
// window is open takes the store away.
TEST_F(TipiSensoriPostazione, WhenOperatorsExistNeitherTheMenuNorTheStoreActsWithoutTheRight) {
    QString accessi(26, '0');
    accessi[9] = '1';
    sql("operator.mdb", "INSERT INTO operatori (CodOperatore, Accessi, Nessuna) VALUES ('AB12', ?, '111111111')",
        {accessi});
    avvia();
    EXPECT_FALSE(o().finestre.Mostra(FinestraMenu::FrmTipiSensori));
    EXPECT_FALSE(finestra()->isVisible());

    ASSERT_TRUE(o().operatori.CambiaOperatore("AB12").ok());
    ASSERT_TRUE(voce()->isEnabled());
    voce()->trigger();
    FrmTipiSensori* w = finestra();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ImpTipiSensButton()->isEnabled());
    w->DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));

    ASSERT_TRUE(o().operatori.CambiaOperatore("0000").ok());
    EXPECT_FALSE(w->ImpTipiSensButton()->isEnabled());
    w->ImpTipiSensButton_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(righeSensori().contains("3|Contatto porta"));
    EXPECT_EQ(o().viste.catalogo.NomeTipoSensore(3), "");
}

} // namespace
} // namespace korb
