/*
 * Covers the free helper functions of the base layer: image paths, SQL literals, bit and text
 * predicates, centred print titles, screen scaling and the password scramble. Most tests compare a
 * call with a fixed result; the path lookup and the title also use real files in a temporary
 * folder. The title test configures the shared Stampa and Testi singletons before printing, then
 * reads back what was written.
 */
#include "base/Routine.h"
#include "base/Schermo.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

#include "tests/support/Supporto.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(Routine, PathImmagineChoosesTheFolderAndRefusesPaths) {
    const QString db = "/dati";
    // The extension picks the folder whatever its case: .ico goes to icons, the other accepted
    // names to map. A name without extension, with a separator or with two dots in a row gives an
    // empty path. The accepted files need not exist, since the test creates none.
    struct Caso { const char* nome; QString atteso; } casi[] = {
        {"abc", ""},
        {"base.wmf", "/dati/map/base.wmf"},
        {"sirena.ICO", "/dati/icons/sirena.ICO"},
        {"porta.ico", "/dati/icons/porta.ico"},
        {"Main01.bmp", "/dati/map/Main01.bmp"},
        {"../../etc/passwd", ""},
        {"..\\..\\boot.ini", ""},
        {"sub/x.bmp", ""},
        {"a..b.bmp", ""},
    };
    for (const auto& c : casi) EXPECT_EQ(PathImmagine(QString::fromLatin1(c.nome), db), c.atteso) << c.nome;
}

TEST(Routine, PathImmagineFindsAFileThatDiffersInCase) {
    test::CartellaTemporanea t;
    QDir(t.percorso()).mkpath("map");
    QFile f(t.percorso("map/Piano1.BMP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path returned carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(PathImmagine("piano1.bmp", t.percorso()), t.percorso("map/Piano1.BMP"));
}

TEST(Routine, SqlLiteralsAndPredicates) {
    // Month comes first and nothing is padded with zeros, so 5 March 2001 gives 3/5/2001.
    EXPECT_EQ(DataSQL(QDate(2001, 3, 5)), "#3/5/2001#");
    EXPECT_EQ(DataSQL(QDate(2026, 12, 21)), "#12/21/2026#");
    EXPECT_EQ(DataSQL(QString("2001-03-05")), "#3/5/2001#");
    EXPECT_EQ(DataSQL(QString("niente")), "");
    EXPECT_EQ(FormatoOraSQL(QTime(7, 5)), "#07:05#");
    EXPECT_FALSE(DataNumerica(QDate(2026, 12, 21)).contains(QRegularExpression("[0-9]")));
    EXPECT_TRUE(DataNumerica(QDate(2026, 12, 21)).contains('#'));

    for (int16_t m = -1; m <= 7; ++m) EXPECT_EQ(IsTalvane(m), (m == 3 || m == 5 || m == 6) ? -1 : 0) << m;
    // Bits are counted from 1: 6 is binary 110, so bits 2 and 3 are set and bit 1 is not. Bit 16
    // is the sign bit.
    EXPECT_EQ(BitAttivo(6, 2), 1);
    EXPECT_EQ(BitAttivo(6, 1), 0);
    EXPECT_EQ(BitAttivo(6, 3), 1);
    EXPECT_EQ(BitAttivo(int16_t(-32768), 16), 1);
    // Positions count from 1: the third character of 10110 is 1, the second is 0, and position 9
    // is past the end, which gives 0 rather than an error.
    EXPECT_EQ(ConfrontaParte("10110", 3, "1"), -1);
    EXPECT_EQ(ConfrontaParte("10110", 2, "1"), 0);
    EXPECT_EQ(ConfrontaParte("10110", 9, "1"), 0);

    const QStringList nomi = NomiEventiBase(55);
    ASSERT_EQ(nomi.size(), 56);
    EXPECT_EQ(nomi[7], "Evento 07");
    EXPECT_EQ(nomi[55], "Evento 55");
}

TEST(Routine, StampaTitoloCentresTheTextBetweenEmptyLines) {
    test::CartellaTemporanea t;
    Impostazioni imp;
    // Sends printer 3 to a file, which ends up in the data folder set below.
    imp.imposta("Stampante3", "file:lista.txt");
    Stampa& s = Stampa::istanza();
    s.ImpostaCartellaDati(t.percorso());
    s.ImpostaImpostazioni(imp);
    Testi::istanza().Init(650, t.percorso());
    const QString titolo = Testi::istanza().Testo(22);
    ASSERT_FALSE(titolo.isEmpty());
    int16_t pronta = 0;
    s.Apri(3, pronta);
    ASSERT_NE(pronta, 0);
    StampaTitolo(22);
    s.Chiudi(3);
    QFile f(t.percorso("lista.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line is 80 columns wide: a title of 20 characters gets (80 - 20) / 2 - 1 = 29 spaces
    // before it.
    const QString atteso = "\n" + QString((80 - titolo.size()) / 2 - 1, ' ') + titolo + "\n\n";
    EXPECT_EQ(QString::fromUtf8(f.readAll()), atteso);
}

TEST(Routine, ScaleMapsTheDesignSpace) {
    Schermo s;
    s.LarghezzaSchermo = 12000;
    s.AltezzaSchermo = 9150;
    // 12000 / 1.25 makes the design space 9600 wide, and 9150 / 1.25 makes it 7320 high; a default
    // Schermo scales by 1.
    EXPECT_FLOAT_EQ(s.ScalaX(4800), 6000);
    EXPECT_FLOAT_EQ(s.ScalaY(7320), 9150);
    EXPECT_FLOAT_EQ(s.ScalaX(1), 1.25f);
    Schermo progetto;
    EXPECT_FLOAT_EQ(progetto.ScalaX(1234), 1234);
}

TEST(Routine, PasswordScrambleRoundTripsEveryCode) {
    struct Caso { QString chiaro; } casi[] = {
        {"90517362"}, {"  chiave  "}, {"0123456789"}, {"a b"}, {QString::fromLatin1("\xe0\xe8\xff!")}, {""},
    };
    for (const auto& c : casi) {
        const QString cod = CodificaPassword(c.chiaro);
        const QString trim = c.chiaro.trimmed();
        // The coded text is one character longer because it ends with a zero character; an empty
        // password codes to that character alone.
        ASSERT_EQ(cod.size(), trim.size() + 1);
        EXPECT_EQ(cod.back(), QChar(0));
        EXPECT_EQ(DecodificaPassword(cod), trim);
        if (!trim.isEmpty()) {
            EXPECT_NE(cod.left(trim.size()), trim) << "the stored form is not the plain text";
            // No white space at either end of the coded characters, so trimming them would lose
            // nothing.
            EXPECT_FALSE(cod.front().isSpace());
            EXPECT_FALSE(cod[cod.size() - 2].isSpace());
        }
    }
    // Every Latin-1 code survives, and the substitution is a permutation.
    QString tutti;
    for (int c = 1; c < 256; ++c)
        if (!QChar(c).isSpace()) tutti += QChar(c);
    EXPECT_EQ(DecodificaPassword(CodificaPassword(tutti)), tutti);
    QSet<QChar> visti;
    // The closing zero is cut off first; as many distinct codes as inputs means no two characters
    // share a code.
    for (QChar ch : CodificaPassword(tutti).chopped(1)) visti.insert(ch);
    EXPECT_EQ(visti.size(), tutti.size());
}

} // namespace
} // namespace korb
