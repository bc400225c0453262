#include "BancoIcone.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::BancoIcone;

struct SalvataggioIcone : ::testing::Test, BancoIcone {};

TEST_F(SalvataggioIcone, AnEmptyTableGetsOneRowPerSlotWithEmptyValuesAsThreeBlanks) {
    catalogo.LoadIcone();
    catalogo.ListaIconeRelay[1] = {QStringLiteral("Spento"), QStringLiteral("spento.bmp")};
    ASSERT_TRUE(catalogo.saveicone(insiemi::Relay).ok());
    EXPECT_EQ(righe(), (QStringList{"6|0|   |   ", "6|1|spento.bmp|Spento"}));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// The first row of a slot is the one a save edits and a load reads, so a saved change is what
// the next start shows; other sets' rows, rows outside the set and later duplicates stay.
TEST_F(SalvataggioIcone, ASaveEditsTheFirstRowOfEachSlotAndLeavesEveryOtherRow) {
    riga(2, 21, "fuori.bmp", "fuori");
    riga(3, 5, "   ", "primo");
    riga(1, 5, "   ", "pannello");
    riga(3, 5, "   ", "secondo");
    riga(3, 14, "   ", "oltre");
    riga(3, -1, "   ", "sotto");
    catalogo.LoadIcone();
    ASSERT_EQ(catalogo.ListaIconeMappa[5].Descrizione, "primo");
    catalogo.ListaIconeMappa[5].Descrizione = QStringLiteral("nuovo");
    catalogo.ListaIconeMappa[0].FileIcone = QStringLiteral("allarme.bmp");
    ASSERT_TRUE(catalogo.saveicone(insiemi::Mappa).ok());

    QStringList attese{"2|21|fuori.bmp|fuori", "3|5|   |nuovo", "1|5|   |pannello", "3|5|   |secondo",
                       "3|14|   |oltre",     "3|-1|   |sotto"};
    for (int s = 0; s <= 13; ++s)
        if (s != 5) attese << QStringLiteral("3|%1|%2|   ").arg(s).arg(s == 0 ? "allarme.bmp" : "   ");
    EXPECT_EQ(righe(), attese);

    CatalogoIcone altro;
    altro.Collega({cfg, schermo, [] { return nullptr; }});
    altro.InitIcone();
    altro.LoadIcone();
    EXPECT_EQ(altro.ListaIconeMappa[5].Descrizione, "nuovo");
    EXPECT_EQ(altro.ListaIconePannello[5].Descrizione, "pannello");
}

// The rows of one set are written together: a row that cannot be written leaves the table as
// it was, and the caller hears of it.
TEST_F(SalvataggioIcone, ARowThatCannotBeWrittenLeavesTheTableAsItWasAndReachesTheCaller) {
    riga(3, 2, "   ", "prima");
    sql(CatalogoIcone::NomeFile, "CREATE TRIGGER rifiuta BEFORE INSERT ON icone WHEN NEW.idIcone = 7 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    catalogo.LoadIcone();
    for (Icona& i : catalogo.ListaIconeMappa) i.Descrizione = QStringLiteral("dopo");
    const QStringList prima = righe();
    EXPECT_FALSE(catalogo.saveicone(insiemi::Mappa).ok());
    EXPECT_EQ(righe(), prima);
    EXPECT_EQ(log.conta("error saveicone"), 1) << log.riassunto().toStdString();
}

TEST_F(SalvataggioIcone, AMissingDatabaseIsNotMadeAndTheSaveFails) {
    QFile::remove(dir.percorso(CatalogoIcone::NomeFile));
    EXPECT_FALSE(catalogo.saveicone(insiemi::Mappa).ok());
    EXPECT_FALSE(dir.esiste(CatalogoIcone::NomeFile));
    EXPECT_EQ(log.conta("error saveicone"), 1) << log.riassunto().toStdString();
    EXPECT_FALSE(catalogo.saveicone(4).ok());   // no such set
}

// Options as the print settings leave it: their twelve characters, then the icon size.
QString Options12() { return QStringLiteral("132;1(1A0#1") + QChar(11); }

TEST_F(SalvataggioIcone, TheIconSizeIsReadFromCharacter13AsItsDigit) {
    const struct {
        const char* caso;
        QVariant options;   // invalid: no config row
        int16_t atteso;
    } casi[] = {
        {"no row", QVariant(), 0},
        {"Null", QVariant(QMetaType(QMetaType::QString)), 0},
        {"7 characters", "1320000", 0},
        {"12 characters", Options12(), 0},
        {"13 characters", Options12() + "2", 2},
        {"20 characters", Options12() + "3ABCDEFG", 3},
        {"a digit above 3", Options12() + "7", 7},
        {"not a digit", Options12() + "x", 0},
        {"a sign", Options12() + "-1", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        BancoIcone b;
        if (c.options.isValid()) b.sql("cfg.MDB", "INSERT INTO config (Options) VALUES (?)", {c.options});
        b.catalogo.DimIcone = 9;
        EXPECT_TRUE(b.catalogo.LoadCfgDimIcone().ok());
        EXPECT_EQ(b.catalogo.DimIcone, c.atteso);
    }
}

// The icon size goes into character 13; every other character keeps the value in force, so the
// print line reads the same before and after (a text too short to be read is padded with the
// other positions' defaults, never "0"). Without a config row nothing is written.
TEST_F(SalvataggioIcone, TheIconSizeIsWrittenIntoCharacter13AndThePrintLineStaysAsItWas) {
    const QString predefinita = StrutturaOptions().predefiniti.left(12);
    const struct {
        const char* caso;
        QVariant options;
        QString atteso;
    } casi[] = {
        {"Null", QVariant(QMetaType(QMetaType::QString)), predefinita + "2"},
        {"7 characters", "1320000", predefinita + "2"},
        {"12 characters", Options12(), Options12() + "2"},
        {"13 characters", Options12() + "0", Options12() + "2"},
        {"20 characters", Options12() + "1ABCDEFG", Options12() + "2ABCDEFG"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        BancoIcone b;
        b.sql("cfg.MDB", "INSERT INTO config (Options, AttivaEv) VALUES (?, 'filtri')", {c.options});
        ASSERT_TRUE(b.cfg.LoadCfgPrint().ok());
        const OpzioniStampa prima = b.cfg.stampa;
        b.catalogo.DimIcone = 2;
        ASSERT_TRUE(b.catalogo.SaveCfgDimIcone().ok());
        QString o;
        ASSERT_TRUE(b.cfg.LeggiOptions(o).ok());
        EXPECT_EQ(o, c.atteso);
        ASSERT_TRUE(b.cfg.LoadCfgPrint().ok());
        EXPECT_EQ(b.cfg.stampa.FormatoOra, prima.FormatoOra);
        EXPECT_EQ(b.cfg.stampa.FormatoData, prima.FormatoData);
        EXPECT_EQ(b.cfg.stampa.UsaSeparatore, prima.UsaSeparatore);
        EXPECT_EQ(b.cfg.stampa.SeparatoreCampi, prima.SeparatoreCampi);
        EXPECT_EQ(b.cfg.stampa.ColonneStampa, prima.ColonneStampa);
        EXPECT_EQ(b.cfg.stampa.LarghezzeStampa, prima.LarghezzeStampa);
        b.catalogo.DimIcone = 0;
        ASSERT_TRUE(b.catalogo.LoadCfgDimIcone().ok());
        EXPECT_EQ(b.catalogo.DimIcone, 2);
    }

    BancoIcone vuota;
    vuota.catalogo.DimIcone = 1;
    EXPECT_TRUE(vuota.catalogo.SaveCfgDimIcone().ok());
    int righe = -1;
    ASSERT_TRUE(test::InterrogaFile(vuota.dir.percorso("cfg.MDB"), "SELECT count(*) FROM config", [&](QSqlQuery& q) {
        if (q.next()) righe = q.value(0).toInt();
    }));
    EXPECT_EQ(righe, 0);

    // A size that is not one digit is refused, and nothing is written.
    BancoIcone grande;
    grande.sql("cfg.MDB", "INSERT INTO config (Options) VALUES (?)", {Options12() + "1"});
    grande.catalogo.DimIcone = 12;
    EXPECT_FALSE(grande.catalogo.SaveCfgDimIcone().ok());
    EXPECT_EQ(grande.log.conta("error SaveCfgDimIcone"), 1);
    QString o;
    ASSERT_TRUE(grande.cfg.LeggiOptions(o).ok());
    EXPECT_EQ(o, Options12() + "1");
}

} // namespace
} // namespace korb
