/*
 * Checks how Testi looks up texts and font names in tab-separated tables, which the tests write
 * into a temporary folder. A header gives the language number of each column, caricaTesti loads
 * the rows, SetLingua picks the column and Testo answers from it or from a fallback. Other tests
 * cover malformed tables, the tables shipped with the program, and whether the chosen language
 * outlives the object through cfg.MDB.
 */
#include "platform/Testi.h"

#include "platform/Database.h"

#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {

namespace {

// A failed ASSERT leaves only this function, not the calling test, and needs a function returning
// void.
void scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

// Three language columns; cells left empty where a language has no text.
const QByteArray TabellaProva =
    "#numero\t1\t2\t3\n"
    "# event names\n"
    "10\tAlarm\tAllarme\t\n"
    "11\t\tSolo italiano\t\n"
    "12\tLine one\\nLine two\tRiga\\tuno\tDrei\n"
    "13\tOnly English\n"
    "\n"
    "14\tC:\\\\map\\\\x\tPercorso \\q\t\r\n";

class TestiProva : public ::testing::Test {
protected:
    void SetUp() override {
        scrivi(dir.percorso("testi.tsv"), TabellaProva);
        ASSERT_TRUE(testi.caricaTesti(dir.percorso("testi.tsv")).ok());
    }
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Testi testi;
};

} // namespace

// The fallback works cell by cell: in language 3 number 12 has its own text, while number 10 has
// an empty cell and takes the English one.
TEST_F(TestiProva, AnswersInTheLanguageSetFallingBackToEnglishThenItalian) {
    struct Caso { int16_t lingua; int16_t numero; const char* atteso; } casi[] = {
        {1, 10, "Alarm"}, {2, 10, "Allarme"},
        {3, 12, "Drei"},                         // a third column is a language of its own
        {3, 10, "Alarm"}, {7, 10, "Alarm"}, {18, 10, "Alarm"},   // no text of its own: English
        {2, 13, "Only English"},                 // a short line has no Italian cell
        {1, 11, "Solo italiano"}, {19, 11, "Solo italiano"},     // no English either: Italian
        {1, 12, "Line one\nLine two"}, {2, 12, "Riga\tuno"},
        {1, 14, "C:\\map\\x"}, {2, 14, "Percorso \\q"},         // other backslashes stay
        {1, 99, ""}, {2, 0, ""}, {1, -5, ""}, {2, 32767, ""},    // unknown numbers
    };
    // In the file, backslash-n and backslash-t are two characters that become a line break and a
    // tab, a doubled backslash becomes one, and a backslash before any other letter, as in \q, is
    // kept.
    for (const auto& c : casi) {
        testi.SetLingua(c.lingua);
        // A language without a column, such as 7 or 18, is still accepted and reported as current;
        // only its texts are borrowed.
        EXPECT_EQ(testi.GetLingua(), c.lingua);
        EXPECT_EQ(testi.Testo(c.numero), QString::fromUtf8(c.atteso)) << c.lingua << " " << c.numero;
    }
    // Neither a fallback nor an unknown number counts as an error.
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(TestiProva, HasTheLanguagesOfItsHeaderOnly) {
    for (int16_t n = -1; n <= 11; ++n) EXPECT_EQ(testi.HaLingua(n), n >= 1 && n <= 3) << n;
    // The header names languages by number, not by position: here the first text column is
    // language 2 and the second is 7, so 1 and 3 do not exist.
    scrivi(dir.percorso("due.tsv"), "#numero\t2\t7\n10\tAllarme\tSieben\n");
    ASSERT_TRUE(testi.caricaTesti(dir.percorso("due.tsv")).ok());
    for (int16_t n = 1; n <= 10; ++n) EXPECT_EQ(testi.HaLingua(n), n == 2 || n == 7) << n;
}

TEST_F(TestiProva, RefusesALanguageBelowOneAndKeepsTheCurrentOne) {
    testi.SetLingua(2);
    for (const int16_t n : {int16_t(0), int16_t(-1)}) {
        testi.SetLingua(n);
        EXPECT_EQ(testi.GetLingua(), 2);
        EXPECT_EQ(testi.Testo(10), QStringLiteral("Allarme"));
    }
    // One entry for each of the two refusals.
    EXPECT_EQ(log.conta(QStringLiteral("Testi.SetLingua")), 2);
}

TEST_F(TestiProva, BadLinesAreSkippedAndReportedAndABadTableKeepsTheTextsLoaded) {
    scrivi(dir.percorso("storta.tsv"), "#numero\t1\t2\nabc\tX\tY\n20\tTwenty\tVenti\n20\tAgain\tAncora\n0\tZero\tZero\n");
    const Esito e = testi.caricaTesti(dir.percorso("storta.tsv"));
    // The result is a failure although the good rows were loaded, so a caller cannot take it to
    // mean that the old texts are still there.
    EXPECT_FALSE(e.ok());
    EXPECT_TRUE(e.descrizione.contains(QStringLiteral("2,4,5"))) << e.descrizione.toStdString();
    EXPECT_EQ(testi.Testo(20), QStringLiteral("Twenty"));   // the first line of a number holds
    EXPECT_EQ(testi.Testo(10), QString());                  // the new table replaced the old

    // No header, a header whose column is not a language number, and an empty file: these are
    // refused whole, and the texts loaded before stay.
    for (const QByteArray& cattiva : {QByteArray("20\tTwenty\n"), QByteArray("#numero\tEnglish\n20\tx\n"), QByteArray()}) {
        scrivi(dir.percorso("cattiva.tsv"), cattiva);
        EXPECT_FALSE(testi.caricaTesti(dir.percorso("cattiva.tsv")).ok()) << cattiva.constData();
        EXPECT_EQ(testi.Testo(20), QStringLiteral("Twenty")) << cattiva.constData();
    }
    EXPECT_FALSE(testi.caricaTesti(dir.percorso("manca.tsv")).ok());
    EXPECT_EQ(testi.Testo(20), QStringLiteral("Twenty"));
}

// Each font falls back on its own: language 2 keeps its Serif Y and borrows only the fixed font
// from English.
TEST_F(TestiProva, FontNamesFollowTheLanguage) {
    scrivi(dir.percorso("lingue.tsv"), "#lingua\tnome\tfont\tfontFisso\n1\tEnglish\tSans X\tMono X\n2\tItaliano\tSerif Y\t\n");
    ASSERT_TRUE(testi.caricaLingue(dir.percorso("lingue.tsv")).ok());
    struct Caso { int16_t lingua; const char* font; const char* fisso; } casi[] = {
        {1, "Sans X", "Mono X"},
        {2, "Serif Y", "Mono X"},   // no fixed font of its own: English's
        {7, "Sans X", "Mono X"},    // a language without a row: English's
    };
    for (const auto& c : casi) {
        testi.SetLingua(c.lingua);
        EXPECT_EQ(testi.FontName(), QString::fromUtf8(c.font)) << c.lingua;
        EXPECT_EQ(testi.FontFisso(), QString::fromUtf8(c.fisso)) << c.lingua;
    }
}

TEST(Testi, InitLoadsTheShippedTablesWithoutErrors) {
    test::CartellaTemporanea dir;   // no cfg.MDB: the language lives in memory only
    test::CatturaLog log;
    Testi testi;
    testi.Init(650, dir.percorso());
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    EXPECT_EQ(testi.GetLingua(), 1);
    const QString inglese = testi.Testo(22);
    testi.SetLingua(2);
    EXPECT_EQ(testi.GetLingua(), 2);
    EXPECT_FALSE(inglese.isEmpty());
    EXPECT_FALSE(testi.Testo(22).isEmpty());
    // A text that differs from the English one shows that the Italian cell is filled and not
    // merely falling back.
    EXPECT_NE(testi.Testo(22), inglese);
    EXPECT_FALSE(testi.FontName().isEmpty());
    EXPECT_FALSE(testi.FontFisso().isEmpty());
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST(Testi, TheLanguageChosenSurvivesANewInitWhenCfgExists) {
    for (const bool conCfg : {true, false}) {
        test::CartellaTemporanea dir;
        test::CatturaLog log;
        if (conCfg) {
            ASSERT_TRUE(creaDatabase(dir.percorso("cfg.MDB"), Schema{{Impostazioni::tabella()}},
                                     Durata::CartellaConfigurazione).ok());
        }
        {
            // The first object is gone before the second starts, so the language can pass between
            // them only through cfg.MDB.
            Testi prima;
            prima.Init(650, dir.percorso());
            prima.SetLingua(2);
            EXPECT_EQ(prima.GetLingua(), 2);
        }
        Testi dopo;
        dopo.Init(650, dir.percorso());
        // Without cfg.MDB the choice of 2 held only in the first object, and the second starts
        // again at language 1; the missing file is not logged as an error either.
        EXPECT_EQ(dopo.GetLingua(), conCfg ? 2 : 1) << conCfg;
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        EXPECT_EQ(dir.esiste("cfg.MDB"), conCfg);   // never created by the language
    }
}

} // namespace korb
