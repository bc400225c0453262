// operator.mdb as rows a test writes: what an operator reads as (levels, access rights, the
// per-panel flags, a damaged row), the index, and what a save and a deletion leave in the file.
#include "operators/DatabaseOperatori.h"
#include "operators/ModuloOperatori.h"
#include "operators/PasswordOperatore.h"
#include "platform/Database.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Checks DatabaseOperatori against a real operator.mdb, installed in a temporary folder for every
// test of this fixture. Rows go in through raw SQL or through SalvaOperatore, and come out through
// LoadOperatore, LeggiIndice or righe, which reads the file without the class under test. Both
// ways are needed: raw rows can hold Nulls and damaged texts, and raw reads show the exact
// characters a save has stored. The two tests at the end use no file and check CopyOperatore and
// the flag texts in memory.
struct DatabaseOperatoriTest : ::testing::Test {
    void SetUp() override {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloOperatori>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    // Works on a connection of its own, so a test can change rows behind the back of db. A failed
    // ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
    void sql(const QString& istruzione, const Parametri& p = {}) {
        Database d;
        ASSERT_TRUE(d.apri(file(), Durata::CartellaDati).ok());
        const Esito e = d.esegui(istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // A QVariant() passed here is stored as Null, which is how the tests make incomplete rows. The
    // values are bound as parameters, so a code such as O'B1 needs no escaping.
    void operatore(const QVariant& codice, const QVariant& accessi, const QVariant& nessuna, const QVariant& cognome = "Rossi",
                   const QVariant& nome = "Anna") {
        sql("INSERT INTO operatori (CodOperatore, Cognome, Nome, Accessi, Nessuna) VALUES (?, ?, ?, ?, ?)",
            {codice, cognome, nome, accessi, nessuna});
    }
    void alcune(const QVariant& codice, const QVariant& servId, const QVariant& cod, const QVariant& norl) {
        sql("INSERT INTO alcune (CodOperatore, ServId, CodPeriferica, NORL) VALUES (?, ?, ?, ?)", {codice, servId, cod, norl});
    }
    // The rows of a table, one text per row with its columns joined by "|", Null as "~".
    QStringList righe(const QString& tabella, const QString& colonne) {
        QStringList r;
        // A query that fails still returns a list, possibly empty. This EXPECT is what tells it
        // from an empty table in the tests that want no rows.
        EXPECT_TRUE(test::InterrogaFile(file(), "SELECT " + colonne + " FROM " + tabella + " ORDER BY rowid", [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList v;
                for (int i = 0; i < q.record().count(); ++i) v << (q.value(i).isNull() ? "~" : q.value(i).toString());
                r << v.join('|');
            }
        }));
        return r;
    }
    QString file() const { return dir.percorso("operator.mdb"); }
    // One level per command class, with "p" after it when the class asks the password: level 1
    // with the flag, then level 2 without it, begin as "1p 2".
    static QString livelli(const Operatore& o) {
        QString s;
        for (int i = 0; i < NumClassiComando; ++i) s += QString::number(o.Livello[size_t(i)]) + (o.SoloConPassword[size_t(i)] ? "p " : " ");
        return s.trimmed();
    }
    static QString accessi(const Operatore& o) {
        QString s;
        for (int16_t a : o.Accessi) s += a ? '1' : '0';
        return s;
    }

    // The folder must be declared before db, whose initializer uses its path. It is also destroyed
    // after db. SetUp runs later than both, so db is built while operator.mdb does not exist yet.
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    DatabaseOperatori db{dir.percorso()};
};

// Nessuna holds one character per class: 0, 1, 2 are the plain levels and : ; < the same levels
// with the password flag. Thus ";2<0" reads as 1p, 2, 2p, 0, and the five classes past its end get
// level 1. A short Accessi is filled the other way, with rights not held.
TEST_F(DatabaseOperatoriTest, AnOperatorReadsAsHisRowSays) {
    operatore("AB12", QVariant(), ";2<0");   // Null Accessi
    operatore("cd34", "1", QVariant());      // one character of Accessi, Null Nessuna; a code in lower case
    operatore("EF56", "1010", "1x2");        // a character outside "012:;<"
    operatore("0000", "0", "000000000");     // a row for nobody is never read
    const struct {
        const char* codice;
        bool conDiritti;
        const char* nomeCompleto;
        const char* livelli;
        const char* accessi;
        int logDanno;
    } casi[] = {
        {"AB12", true, "Rossi Anna", "1p 2 2p 0 1 1 1 1 1", "00000000000000000000000000", 0},
        {"CD34", true, "Rossi Anna", "1 1 1 1 1 1 1 1 1", "10000000000000000000000000", 0},
        {"EF56", true, "Rossi Anna", "1 0 2 1 1 1 1 1 1", "10100000000000000000000000", 1},
        {"0000", true, " ", "1 1 1 1 1 1 1 1 1", "11111111111111111111111111", 0},
        // A code without a row: its code for surname; with rights it holds none.
        {"ZZ99", false, "ZZ99 ", "1 1 1 1 1 1 1 1 1", "11111111111111111111111111", 0},
        {"ZZ99", true, "ZZ99 ", "0 0 0 0 0 0 0 0 0", "00000000000000000000000000", 0},
        // Without rights (printing) the rows' rights are not read.
        {"AB12", false, "Rossi Anna", "1 1 1 1 1 1 1 1 1", "11111111111111111111111111", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.codice << (c.conDiritti ? " with rights" : ""));
        // A capture for this case alone, so the damaged row of EF56 does not count in the cases
        // after it.
        test::CatturaLog l;
        Operatore op;
        // A value left from an earlier load must not survive. Code 0000 shows it best: no row is
        // read for it, and its full name must still come out as a single space.
        op.Cognome = "stale";
        EXPECT_TRUE(db.LoadOperatore(c.codice, op, c.conDiritti).ok());
        // The record takes the code as it was asked, not as the row spells it: the row cd34 is
        // found and read as CD34.
        EXPECT_EQ(op.CodOperatore, c.codice);
        EXPECT_EQ(op.NomeCompleto, c.nomeCompleto);
        EXPECT_EQ(livelli(op), c.livelli);
        EXPECT_EQ(accessi(op), c.accessi);
        EXPECT_EQ(op.NumAlcune, 0);
        EXPECT_EQ(l.totale(), c.logDanno) << l.riassunto().toStdString();
        if (c.logDanno) {
            EXPECT_EQ(l.voci().front().testo, "DecodificaNessuna: operator EF56, levels \"1x2\" not readable, level 0 used");
        }
    }
}

TEST_F(DatabaseOperatoriTest, PerPanelRowsSkipNullColumnsAndKeepTheirOrder) {
    // Class 0 needs level 2 here, or the rows of alcune would not be read at all.
    operatore("AB12", QString(26, '1'), "2");
    alcune("AB12", 1, 5, "100000001");
    alcune("AB12", QVariant(), 6, "1");
    alcune("AB12", 1, QVariant(), "1");
    alcune("AB12", 1, 7, QVariant());
    alcune("OTHR", 1, 8, "1");
    alcune("ab12", 1, 5, "000000000");   // a second row for (1, 5), the code in another case
    // 70000 is above 32767, the largest int16_t. The row must be dropped, not cut down to some
    // other panel number.
    alcune("AB12", 70000, 9, "1");       // a number that does not fit
    Operatore op;
    ASSERT_TRUE(db.LoadOperatore("AB12", op, true).ok());
    // Of the seven rows two remain, the first and the one under ab12. Their order matters, because
    // the rights checks go by the first entry found for a panel.
    ASSERT_EQ(op.NumAlcune, 2);
    EXPECT_EQ(op.Alcune[1], (DirittiPeriferica{1, 5, {-1, 0, 0, 0, 0, 0, 0, 0, -1}}));
    EXPECT_EQ(op.Alcune[2], (DirittiPeriferica{1, 5, {}}));

    // No level 2: the rows are not read.
    sql("UPDATE operatori SET Nessuna = '111111111'");
    // The same record is loaded again on purpose: its count must fall from 2 to 0, not keep the
    // entries of the load before.
    ASSERT_TRUE(db.LoadOperatore("AB12", op, true).ok());
    EXPECT_EQ(op.NumAlcune, 0);
}

TEST_F(DatabaseOperatoriTest, ASaveReadsBackAndAnEmptyPanelListLeavesTheOldRows) {
    Operatore op;
    op.CodOperatore = "O'B1";   // a quote in a code changes no statement
    op.Cognome = "D'Angelo";
    op.Nome = "Marco";
    op.Indirizzo = "Via Roma 1";
    op.Cap = "00100";
    op.Citta = "Roma";
    op.Provincia = "RM";
    op.Telefono = "06 123456";
    op.PasswordCodificata = ImprontaPassword("Segreto1");
    // Together with the flags of the next line this gives the stored text "2;0211<11": class 1 is
    // level 1 with password, so ";", and class 6 is level 2 with password, so "<".
    op.Livello = {2, 1, 0, 2, 1, 1, 2, 1, 1};
    op.SoloConPassword = {0, -1, 0, 0, 0, 0, -1, 0, 0};
    op.Accessi.fill(0);
    op.Accessi[0] = op.Accessi[13] = -1;
    op.Alcune.aggiungi({1, 5, {-1, 0, 0, -1, 0, 0, 0, 0, 0}});
    op.Alcune.aggiungi({2, 3, {0, 0, 0, 0, 0, 0, -1, 0, 0}});
    op.Alcune.aggiungi({1, 6, {}});   // all flags 0: written too
    // The count is a field apart from the list's own Num(), and adding entries to the list does
    // not change it. Whoever fills Alcune has to set both.
    op.NumAlcune = 3;
    operatore("ZZ01", "1", "1");
    // The second argument tells a new operator (true) from an edit of a stored one (false). The
    // row of ZZ01, written before, must come through the save unchanged.
    ASSERT_TRUE(db.SalvaOperatore(op, true).ok()) << log.riassunto().toStdString();

    Operatore letto;
    // Asking in lower case also sets the spelling of letto.CodOperatore, and the later saves write
    // that spelling into both tables.
    ASSERT_TRUE(db.LoadOperatore("o'b1", letto, true).ok());
    EXPECT_EQ(letto.NomeCompleto, "D'Angelo Marco");
    EXPECT_EQ(QStringList({letto.Indirizzo, letto.Cap, letto.Citta, letto.Provincia, letto.Telefono}),
              QStringList({"Via Roma 1", "00100", "Roma", "RM", "06 123456"}));
    EXPECT_EQ(letto.Livello, op.Livello);
    EXPECT_EQ(letto.SoloConPassword, op.SoloConPassword);
    EXPECT_EQ(letto.Accessi, op.Accessi);
    EXPECT_EQ(letto.PasswordCodificata, op.PasswordCodificata);
    EXPECT_TRUE(letto.Password.isEmpty());   // never read back
    ASSERT_EQ(letto.NumAlcune, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(letto.Alcune[i], op.Alcune[i]) << i;
    EXPECT_EQ(righe("operatori", "CodOperatore, Nessuna, Accessi"),
              QStringList({"ZZ01|1|1", "O'B1|2;0211<11|10000000000001000000000000"}));

    // Saved again, under the code as it was asked (another case), with a changed entry, then
    // with an empty list: the same rows are edited, and the old per-panel rows stay.
    letto.Nome = "Mario";
    // Turns the stored flags of panel (1, 5) from "100100000" into "100000000". The other two
    // entries are saved as they were read.
    letto.Alcune[1].classe[3] = 0;
    ASSERT_TRUE(db.SalvaOperatore(letto, false).ok());
    letto.NumAlcune = 0;
    letto.Alcune.svuota();
    ASSERT_TRUE(db.SalvaOperatore(letto, false).ok());
    EXPECT_EQ(righe("operatori", "CodOperatore, Nome"), QStringList({"ZZ01|Anna", "o'b1|Mario"}));
    EXPECT_EQ(righe("alcune", "CodOperatore, ServId, CodPeriferica, NORL"),
              QStringList({"o'b1|1|5|100000000", "o'b1|2|3|000000100", "o'b1|1|6|000000000"}));
}

TEST_F(DatabaseOperatoriTest, ASaveWhoseRowIsGoneIsReportedAndWritesNothing) {
    Operatore op;
    op.CodOperatore = "AB12";
    op.Alcune.aggiungi({1, 5, {-1}});
    op.NumAlcune = 1;
    // An edit of a code that has no row. It must fail as a whole and not turn into an insert.
    const Esito e = db.SalvaOperatore(op, false);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(log.conta("Error SaveOperatore"), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(righe("operatori", "CodOperatore").isEmpty());
    // A per-panel row left here would belong to no operator, and a later one given the code AB12
    // would pick up its flags.
    EXPECT_TRUE(righe("alcune", "CodOperatore").isEmpty());
}

TEST_F(DatabaseOperatoriTest, ADeletionTakesThePerPanelRowsWithIt) {
    operatore("O'B1", "1", "2");
    operatore("AB12", "1", "2");
    alcune("O'B1", 1, 5, "111111111");
    alcune("AB12", 1, 5, "111111111");
    // The code is given in another case than the rows, and has to match in both tables.
    ASSERT_TRUE(db.DelOperatore("o'b1").ok());
    EXPECT_EQ(righe("operatori", "CodOperatore"), QStringList({"AB12"}));
    EXPECT_EQ(righe("alcune", "CodOperatore"), QStringList({"AB12"}));

    // An operator made later with the code finds no flags of the one before.
    Operatore nuovo;
    nuovo.CodOperatore = "O'B1";
    // With no class at level 2 the load would skip the per-panel rows, and the count of 0 below
    // would prove nothing about the deletion.
    nuovo.Livello.fill(2);
    ASSERT_TRUE(db.SalvaOperatore(nuovo, true).ok());
    Operatore letto;
    ASSERT_TRUE(db.LoadOperatore("O'B1", letto, true).ok());
    EXPECT_EQ(letto.NumAlcune, 0);
}

// The text of an entry is code, surname and name joined by spaces, so Null names leave "ZZ01" with
// two spaces after it. The right-zero flag comes from the first character of Accessi: "1000" gives
// -1, while "0111" and Null give 0.
TEST_F(DatabaseOperatoriTest, TheIndexIsSortedWithTheRightZeroFlag) {
    operatore("ZZ01", "1000", "1", QVariant(), QVariant());   // Null names
    operatore("AB12", "0111", "1", "Verdi", "Luca");
    operatore("MM05", QVariant(), "1", "Bianchi", "Ugo");
    QVector<ListaOperatori::Voce> voci;
    ASSERT_TRUE(db.LeggiIndice(voci).ok());
    ListaOperatori lista;
    lista.Sostituisci(voci);
    QStringList r;
    for (int i = 0; i < lista.Conta(); ++i) r << lista.voce(i).testo + "|" + QString::number(lista.voce(i).diritto0);
    EXPECT_EQ(r, QStringList({"AB12 Verdi Luca|0", "MM05 Bianchi Ugo|0", "ZZ01  |-1"}));
    EXPECT_EQ(lista.EsisteOperatore("mm05"), -1);
    EXPECT_EQ(lista.EsisteOperatore("MM06"), 0);
    EXPECT_EQ(lista.GetDescrOperatore("ab12"), "AB12 Verdi Luca");
    EXPECT_EQ(lista.GetDescrOperatore("XX00"), "");
    EXPECT_TRUE(lista.QualcunoConDiritto0());
    // ZZ01 is the only entry with right 0, so taking it out must change the answer of
    // QualcunoConDiritto0.
    ASSERT_TRUE(lista.Togli("zz01"));
    EXPECT_FALSE(lista.QualcunoConDiritto0());
    // The result is the zero-based place of the new entry: BB00 goes between AB12 and MM05, at 1.
    EXPECT_EQ(lista.Aggiungi({"BB00", "BB00 Neri Ada", 0}), 1);
    EXPECT_EQ(lista.data(lista.index(1), ListaOperatori::RuoloCodice).toString(), "BB00");
}

TEST(Operatore, ACopyKeepsEveryFieldButTheMultipleCommandsMark) {
    Operatore a;
    a.CodOperatore = "AB12";
    a.Cognome = "Rossi";
    a.Nome = "Anna";
    a.NomeCompleto = "Rossi Anna";
    a.Debug = -1;
    a.PasswordDaChiedere = -1;
    for (int16_t i = 1; i <= 3; ++i) a.Alcune.aggiungi({i, int16_t(10 * i), {int16_t(-(i % 2))}});
    a.NumAlcune = 3;
    Operatore b;
    // The target starts with six entries against the three of the source, so a copy that only
    // overwrote would leave three old ones behind.
    b.Alcune.aggiungi({9, 9, {}});
    for (int i = 0; i < 5; ++i) b.Alcune.aggiungi({});
    CopyOperatore(a, b);
    EXPECT_EQ(b.NomeCompleto, "Rossi Anna");
    EXPECT_EQ(b.Debug, -1);
    EXPECT_EQ(b.PasswordDaChiedere, 0);
    ASSERT_EQ(b.NumAlcune, 3);
    ASSERT_EQ(b.Alcune.Num(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(b.Alcune[i], a.Alcune[i]) << i;

    a.NumAlcune = -1;   // a count below zero copies no entry
    CopyOperatore(a, b);
    EXPECT_EQ(b.NumAlcune, 0);
    EXPECT_EQ(b.Alcune.Num(), 0);
}

TEST(Operatore, FlagTexts) {
    // Positions count from 1, and a short text is filled up with "0" to nine characters. This also
    // happens when the position is refused, as in the third call.
    EXPECT_EQ(SetFlagStringa("", 3, -1), "001000000");
    EXPECT_EQ(SetFlagStringa("111111111", 9, 0), "111111110");
    EXPECT_EQ(SetFlagStringa("1", 0, -1), "100000000");   // no such position
    Operatore o;
    o.Livello = {0, 1, 2, 0, 1, 2, 7, -1, 1};
    // The password flag is kept even where the level is out of range: class 7, level -1 with the
    // flag, is written as ":", while class 6, level 7 without it, becomes "0".
    o.SoloConPassword = {0, 0, 0, -1, -1, -1, 0, -1, 0};
    EXPECT_EQ(CodificaNessuna(o), "012:;<0:1");   // a level outside 0..2 is written as 0
    Operatore d;
    EXPECT_TRUE(DecodificaNessuna("012:;<0:1", d));
    // The round trip loses the out-of-range levels: 7 and -1 both come back as 0.
    EXPECT_EQ(d.Livello, (std::array<int16_t, 9>{0, 1, 2, 0, 1, 2, 0, 0, 1}));
}

} // namespace
} // namespace korb
