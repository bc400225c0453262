// The sensor-type window over the icon catalogue, with cfgico.mdb and icons/ written by the
// test and a picture chooser of the test's own.
#include "BancoIcone.h"
#include "peripherals/CampiSensore.h"
#include "peripherals/finestre/FrmTipiSensori.h"
#include "platform/Testi.h"
#include "tests/support/Neutri.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::BancoIcone;
using test::Centro;
using test::Uguali;

// The chooser as the views will show it: it keeps its caller, and the test picks a picture of
// icons/, the built-in one, or cancels.
class SceltaProva : public SceltaIcona {
public:
    explicit SceltaProva(const test::CartellaTemporanea& dir) : dir_(dir) {}
    bool SceltaIconaDisponibile() const override { return disponibile; }
    bool MostraSceltaIcona(ChiamanteIcona& c) override {
        chiamante = &c;
        return true;
    }
    void scegli(const QString& nome) {
        std::exchange(chiamante, nullptr)->IconaScelta(QPixmap(dir_.percorso("icons/" + nome)), nome);
    }
    void predefinita(const QPixmap& immagine) { std::exchange(chiamante, nullptr)->IconaScelta(immagine, QString()); }
    void annulla() { std::exchange(chiamante, nullptr)->SceltaAnnullata(); }

    bool disponibile = true;
    ChiamanteIcona* chiamante = nullptr;

private:
    const test::CartellaTemporanea& dir_;
};

// Every right while no operator is defined, none once operators exist.
class DirittiProva : public test::DirittiNeutri {
public:
    bool OperatoriDefiniti() const override { return operatori; }
    bool DirittoAccesso(int16_t d) const override {
        chiesti.push_back(d);
        return !operatori;
    }
    bool operatori = false;
    mutable std::vector<int16_t> chiesti;
};

// Type 1 is named "Infrarosso" with a blue icon; red and green icons lie in icons/ to be chosen.
class FrmTipiSensoriTest : public ::testing::Test, public BancoIcone {
protected:
    void SetUp() override {
        for (const auto& [nome, colore] : {std::pair<const char*, QColor>{"blu.ico", Qt::blue}, {"rosso.ico", Qt::red},
                                           {"verde.ico", Qt::green}})
            ASSERT_TRUE(test::Tinta({32, 32}, colore).save(dir.percorso(QStringLiteral("icons/") + nome), "ICO"));
        riga(2, 1, "blu.ico", "Infrarosso");
        ASSERT_TRUE(catalogo.LoadIcone().ok()) << log.riassunto().toStdString();
        Testi::istanza().Init(650, dir.percorso());
        Testi::istanza().SetLingua(1);
    }
    void TearDown() override {
        if (w) w->hide();
    }
    FrmTipiSensori& apri() {
        if (!w)
            w = std::make_unique<FrmTipiSensori>(
                FrmTipiSensori::Collegamenti{catalogo, scelta, diritti, &schermo, [this] { ++riabilitata; }});
        w->Carica();
        w->show();
        QApplication::processEvents();
        return *w;
    }
    void clicca(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, 8)); }
    // The rows of set 2 in table order.
    QStringList righeSensori() { return righe().filter(QRegularExpression("^2\\|")); }
    // The log entries that contain `parte`.
    int contiene(const QString& parte) const {
        return int(std::count_if(log.voci().begin(), log.voci().end(), [&](const VoceLog& v) { return v.testo.contains(parte); }));
    }
    // Set 2 in memory, as "name|file" per slot, and its live pictures.
    QStringList insieme() const {
        QStringList r;
        for (const Icona& i : catalogo.ListaIconeSensori) r << i.Descrizione + '|' + i.FileIcone;
        return r;
    }

    SceltaProva scelta{dir};
    DirittiProva diritti;
    std::unique_ptr<FrmTipiSensori> w;
    int riabilitata = 0;
};

TEST_F(FrmTipiSensoriTest, EachTypeShowsItsNamePictureAndFileInThreeColumnsOfSeven) {
    FrmTipiSensori& f = apri();
    const Testi& t = Testi::istanza();
    ASSERT_EQ(t.Testo(103), "Sensor types");
    EXPECT_EQ(f.windowTitle(), t.Testo(103));
    EXPECT_EQ(f.frmlistasensori()->title(), t.Testo(103));
    EXPECT_EQ(f.ImpTipiSensButton()->text(), t.Testo(104));
    EXPECT_EQ(f.AnnullaTipiButton()->text(), t.Testo(105));
    for (const char* nome : {"frmlistasensori", "Img_0", "Img_20", "DescrTipiSensori_20", "FileImgSensore_20",
                             "ImpTipiSensButton", "AnnullaTipiButton"})
        EXPECT_NE(f.findChild<QWidget*>(nome), nullptr) << nome;

    // A type never named: an empty name and the catalogue's default picture.
    EXPECT_EQ(f.DescrTipiSensori(0)->text(), "");
    EXPECT_EQ(f.FileImgSensore(0)->text(), "");
    EXPECT_TRUE(Uguali(f.Img(0)->pixmap(), catalogo.icons.Default()));
    EXPECT_EQ(f.DescrTipiSensori(1)->text(), "Infrarosso");
    EXPECT_EQ(f.FileImgSensore(1)->text(), "blu.ico");
    EXPECT_FALSE(f.FileImgSensore(1)->isVisible());
    EXPECT_EQ(Centro(f.Img(1)->pixmap()), QColor(Qt::blue));

    // 0..6 down the first column, 7 at the top of the second, 14 of the third.
    EXPECT_GT(f.Img(6)->y(), f.Img(0)->y());
    EXPECT_EQ(f.Img(7)->y(), f.Img(0)->y());
    EXPECT_EQ(f.Img(14)->y(), f.Img(0)->y());
    EXPECT_GT(f.Img(7)->x(), f.DescrTipiSensori(0)->x());
    EXPECT_GT(f.Img(14)->x(), f.DescrTipiSensori(7)->x());

    // A 21st character cannot be typed.
    f.DescrTipiSensori(5)->setFocus();
    QTest::keyClicks(f.DescrTipiSensori(5), "Rivelatore volumetrico doppio");
    EXPECT_EQ(f.DescrTipiSensori(5)->text(), "Rivelatore volumetri");

    // The window as the installer sees it, kept where KORB_CATTURE says.
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(f.grab().save(QDir(cartella).filePath("FrmTipiSensori.png")));
}

TEST_F(FrmTipiSensoriTest, WithoutTheChooserThePicturesAreDisabledAndAClickOpensNothing) {
    scelta.disponibile = false;
    FrmTipiSensori& f = apri();
    EXPECT_FALSE(f.Img(3)->isEnabled());
    clicca(f.Img(3));
    EXPECT_EQ(scelta.chiamante, nullptr);
    EXPECT_TRUE(f.isEnabled());
    // The names are still edited.
    EXPECT_TRUE(f.DescrTipiSensori(3)->isEnabled());
}

// A click on a picture hands the chooser the window, the set and the slot, with the window
// disabled until the chooser is left, whichever way.
TEST_F(FrmTipiSensoriTest, TheChooserGetsTheSlotAndEveryWayOutEnablesTheWindowAgain) {
    FrmTipiSensori& f = apri();
    clicca(f.Img(9));
    ASSERT_EQ(scelta.chiamante, &f);
    EXPECT_EQ(f.ChiamanteFiles(), 6);
    EXPECT_EQ(f.InsiemeIcone(), 2);
    EXPECT_EQ(f.SlotIconaScelta(), 9);
    EXPECT_FALSE(f.isEnabled());
    // Neither a second click nor the title bar acts while the chooser is open.
    f.Img_Click(4);
    EXPECT_EQ(f.SlotIconaScelta(), 9);
    f.close();
    EXPECT_TRUE(f.isVisible());
    scelta.annulla();
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.FileImgSensore(9)->text(), "");

    clicca(f.Img(9));
    scelta.scegli("verde.ico");
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.FileImgSensore(9)->text(), "verde.ico");
    EXPECT_EQ(Centro(f.Img(9)->pixmap()), QColor(Qt::green));

    // The built-in picture: no file.
    clicca(f.Img(1));
    scelta.predefinita(catalogo.icons.Default());
    EXPECT_EQ(f.FileImgSensore(1)->text(), "");
    EXPECT_TRUE(Uguali(f.Img(1)->pixmap(), catalogo.icons.Default()));
}

// An icon is a bare name in icons/: a name that leaves it is refused, and the slot keeps its own.
TEST_F(FrmTipiSensoriTest, AnIconNameOutsideTheIconsFolderIsRefusedAndLogged) {
    FrmTipiSensori& f = apri();
    for (const char* nome : {"../rosso.ico", "sotto/rosso.ico", "sotto\\rosso.ico"}) {
        Log::istanza().svuota();
        clicca(f.Img(1));
        ASSERT_EQ(scelta.chiamante, &f);
        std::exchange(scelta.chiamante, nullptr)->IconaScelta(QPixmap(dir.percorso("icons/rosso.ico")), nome);
        EXPECT_TRUE(f.isEnabled()) << nome;
        EXPECT_EQ(f.FileImgSensore(1)->text(), "blu.ico") << nome;
        EXPECT_EQ(Centro(f.Img(1)->pixmap()), QColor(Qt::blue)) << nome;
        EXPECT_EQ(contiene("not a bare file name"), 1) << nome << log.riassunto().toStdString();
    }
}

// Names typed and icons chosen are dropped by the cancel button and by the title bar alike.
TEST_F(FrmTipiSensoriTest, CancellingAfterTypingAndChoosingLeavesTheSetAndItsRowsUnchanged) {
    const QStringList righePrima = righeSensori(), insiemePrima = insieme();
    const QPixmap immaginePrima = catalogo.icons.iSensori[3];
    for (const bool barra : {false, true}) {
        FrmTipiSensori& f = apri();
        f.DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));
        clicca(f.Img(3));
        scelta.scegli("rosso.ico");
        ASSERT_EQ(f.FileImgSensore(3)->text(), "rosso.ico");
        const int prima = riabilitata;
        if (barra) f.close();
        else clicca(f.AnnullaTipiButton());
        EXPECT_FALSE(f.isVisible()) << barra;
        EXPECT_EQ(riabilitata, prima + 1) << barra;
        EXPECT_EQ(righeSensori(), righePrima) << barra;
        EXPECT_EQ(insieme(), insiemePrima) << barra;
        EXPECT_TRUE(Uguali(catalogo.icons.iSensori[3], immaginePrima)) << barra;
        // Shown again, the window loads what is stored.
        apri();
        EXPECT_EQ(f.DescrTipiSensori(3)->text(), "") << barra;
        EXPECT_EQ(f.FileImgSensore(3)->text(), "") << barra;
        f.hide();
    }
}

TEST_F(FrmTipiSensoriTest, TheStoreWritesSet2AndTheZoneWindowsListTheNewName) {
    FrmTipiSensori& f = apri();
    f.DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));
    clicca(f.Img(3));
    scelta.scegli("rosso.ico");
    clicca(f.Img(1));
    scelta.predefinita(catalogo.icons.Default());
    clicca(f.ImpTipiSensButton());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(riabilitata, 1);

    QStringList attese;
    attese << "2|1|   |Infrarosso";   // the row already there, edited in place
    for (int t = 0; t <= 20; ++t)
        if (t != 1) attese << (t == 3 ? QStringLiteral("2|3|rosso.ico|Contatto porta") : QStringLiteral("2|%1|   |   ").arg(t));
    EXPECT_EQ(righeSensori(), attese);
    EXPECT_EQ(Centro(catalogo.icons.iSensori[3]), QColor(Qt::red));
    EXPECT_TRUE(Uguali(catalogo.icons.iSensori[1], catalogo.icons.Default()));

    // The zone windows' type choice names the type.
    CampiSensore c;
    LoadListaTipiSensori(c, 0, catalogo);
    ASSERT_EQ(c.tiposensore.size(), 21);
    EXPECT_EQ(c.tiposensore[3], "Contatto porta");
    EXPECT_EQ(c.tiposensore[1], "Infrarosso");

    // And so does the next start.
    CatalogoIcone dopo;
    dopo.Collega({cfg, schermo, [] { return nullptr; }});
    dopo.InitIcone();
    dopo.LoadIcone();
    EXPECT_EQ(dopo.NomeTipoSensore(3), "Contatto porta");
    EXPECT_EQ(Centro(dopo.icons.iSensori[3]), QColor(Qt::red));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// A store that fails says so and changes nothing: the window stays with what was typed and
// chosen, and set 2 is as it was in memory and on disk; a later store that succeeds writes it.
TEST_F(FrmTipiSensoriTest, ARowTheDatabaseRefusesKeepsTheWindowAndItsDataAndLeavesSet2Unchanged) {
    sql(CatalogoIcone::NomeFile, "CREATE TRIGGER rifiuta BEFORE INSERT ON icone WHEN NEW.tipo = 2 AND NEW.idIcone = 4 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList righePrima = righeSensori(), insiemePrima = insieme();
    FrmTipiSensori& f = apri();
    f.DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));
    clicca(f.Img(3));
    scelta.scegli("rosso.ico");
    clicca(f.ImpTipiSensButton());

    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(riabilitata, 0);
    auto* avviso = f.findChild<QMessageBox*>("AvvisoRegistrazione");
    ASSERT_NE(avviso, nullptr);
    EXPECT_EQ(avviso->text(), Testi::istanza().Testo(1260));
    EXPECT_TRUE(avviso->text().startsWith("The sensor types were not stored"));
    EXPECT_EQ(f.DescrTipiSensori(3)->text(), "Contatto porta");
    EXPECT_EQ(f.FileImgSensore(3)->text(), "rosso.ico");
    EXPECT_EQ(righeSensori(), righePrima);
    EXPECT_EQ(insieme(), insiemePrima);
    EXPECT_EQ(catalogo.NomeTipoSensore(3), "");
    EXPECT_TRUE(Uguali(catalogo.icons.iSensori[3], catalogo.icons.Default()));
    EXPECT_EQ(log.conta("error saveicone"), 1) << log.riassunto().toStdString();

    sql(CatalogoIcone::NomeFile, "DROP TRIGGER rifiuta");
    clicca(f.ImpTipiSensButton());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(righeSensori().contains("2|3|rosso.ico|Contatto porta"));
}

// Once operators exist nobody holds the sensor-types right until one logs in: a window opened
// before then neither stores nor opens the chooser.
TEST_F(FrmTipiSensoriTest, WithoutTheSensorTypesRightNeitherTheStoreNorThePicturesAct) {
    FrmTipiSensori& f = apri();
    EXPECT_TRUE(f.ImpTipiSensButton()->isEnabled());
    f.DescrTipiSensori(3)->setText(QStringLiteral("Contatto porta"));
    diritti.operatori = true;
    diritti.chiesti.clear();
    f.ImpTipiSensButton_Click();   // a click already on its way
    f.Img_Click(3);
    ASSERT_FALSE(diritti.chiesti.empty());
    for (int16_t d : diritti.chiesti) EXPECT_EQ(d, 9);
    EXPECT_FALSE(f.ImpTipiSensButton()->isEnabled());
    EXPECT_EQ(scelta.chiamante, nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(righeSensori(), QStringList{"2|1|blu.ico|Infrarosso"});
    EXPECT_EQ(catalogo.NomeTipoSensore(3), "");
    EXPECT_EQ(contiene("lacks the sensor-types right"), 2) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
