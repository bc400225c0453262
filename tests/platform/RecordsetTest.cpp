#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/Supporto.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace korb {
namespace {

// A panel-like table in a data-folder file: no INTEGER PRIMARY KEY, so rowid order is the
// order of insertion, and an index that a search by SQL would follow instead.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Schema s{{{"Periferiche",
                         {{"cod", TipoCampo::Intero}, {"serv", TipoCampo::Intero}, {"nome", TipoCampo::Testo},
                          {"Attivo", TipoCampo::Intero, -1}, {"Quando", TipoCampo::Data}, {"Peso", TipoCampo::Reale}},
                         {}}}};
        ASSERT_TRUE(creaDatabase(percorso(), s, Durata::CartellaDati).ok());
        ASSERT_TRUE(db.apri(percorso(), Durata::CartellaDati).ok());
        ASSERT_TRUE(db.esegui("CREATE INDEX per_nome ON Periferiche (serv, nome)").ok());
    }
    QString percorso() const { return dir.percorso("DBKorb01.mdb"); }
    void riga(int cod, int serv, const QString& nome) {
        ASSERT_TRUE(db.esegui("INSERT INTO Periferiche (cod, serv, nome) VALUES (?, ?, ?)", {cod, serv, nome}).ok());
    }
    QList<int> codici(const QString& dove = {}) {
        Recordset rs;
        EXPECT_TRUE(rs.apriDynaset(db, "periferiche", dove).ok());
        QList<int> c;
        for (; !rs.Eof(); rs.MoveNext()) c << rs.intero("COD");
        return c;
    }

    test::CartellaTemporanea dir;
    Database db;
};

TEST_F(RecordsetTest, NullMissingOrUnconvertibleKeepsTheDefault) {
    ASSERT_TRUE(db.esegui("CREATE TABLE v (n, t TEXT, grande INTEGER, d DATE, r REAL)").ok());
    ASSERT_TRUE(db.esegui("INSERT INTO v VALUES (NULL, 'abc', 70000, '2026-02-30', 2.5)").ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT * FROM v").ok());
    const QDate oggi(2026, 1, 5);
    struct Caso { const char* caso; QVariant letto, atteso; } casi[] = {
        {"intero Null", rs.intero("n", 7), int16_t(7)},
        {"lungo Null", rs.lungo("n", 70001), int32_t(70001)},
        {"reale Null", rs.reale("n", 1.25), 1.25},
        {"testo Null", rs.testo("n", "def"), QString("def")},
        {"bytes Null", rs.bytes("n", "b\xff"), QByteArray("b\xff")},
        {"data Null", rs.data("n", oggi), oggi},
        {"siNo Null", rs.siNo("n", true), true},
        {"intero of text", rs.intero("t", 7), int16_t(7)},
        {"intero too large", rs.intero("grande", 7), int16_t(7)},
        {"lungo fits", rs.lungo("grande", 7), int32_t(70000)},
        {"impossible date", rs.data("d", oggi), oggi},
        {"reale of text", rs.reale("t", 1.25), 1.25},
        {"missing field", rs.intero("manca", 7), int16_t(7)},
        {"field name in any case", rs.reale("R", 0), 2.5},
    };
    for (const auto& c : casi) EXPECT_EQ(c.letto, c.atteso) << c.caso << ": " << c.letto.toString().toStdString();
    rs.MoveNext();
    ASSERT_TRUE(rs.Eof());
    EXPECT_EQ(rs.intero("grande", 7), 7);   // no current row
}

TEST_F(RecordsetTest, YesNoDatesAndBytesAreStoredInTheirFixedForms) {
    Recordset rs;
    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche").ok());
    ASSERT_TRUE(rs.AddNew().ok());
    ASSERT_TRUE(rs.imposta("cod", 1).ok());
    ASSERT_TRUE(rs.imposta("Attivo", false).ok());
    ASSERT_TRUE(rs.imposta("serv", true).ok());
    ASSERT_TRUE(rs.imposta("Quando", QDate(2001, 3, 5)).ok());
    ASSERT_TRUE(rs.imposta("nome", QByteArray("\xe8" "a\x01")).ok());
    ASSERT_TRUE(rs.Update().ok());
    Recordset raw;
    ASSERT_TRUE(raw.apriSnapshot(db, "SELECT Attivo, serv, Quando, typeof(Quando) AS tq FROM Periferiche").ok());
    EXPECT_EQ(raw.valore("Attivo"), QVariant(qint64(0)));
    EXPECT_EQ(raw.valore("serv"), QVariant(qint64(-1)));
    EXPECT_EQ(raw.testo("Quando"), "2001-03-05");
    EXPECT_EQ(raw.testo("tq"), "text");
    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche").ok());
    EXPECT_FALSE(rs.siNo("attivo", true));
    EXPECT_TRUE(rs.siNo("serv"));
    EXPECT_EQ(rs.data("quando"), QDate(2001, 3, 5));
    EXPECT_EQ(rs.bytes("nome"), QByteArray("\xe8" "a\x01"));
}

TEST_F(RecordsetTest, FindTakesTheEarliestRowInTableOrderThenTheNext) {
    riga(5, 1, "zeta");
    riga(2, 1, "alfa");
    riga(9, 2, "Zeta");
    riga(1, 1, "beta");
    Recordset rs;
    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche").ok());
    ASSERT_TRUE(rs.FindFirst({{"serv", 1}}));
    EXPECT_EQ(rs.intero("cod"), 5);
    ASSERT_TRUE(rs.FindNext({{"SERV", 1}}));
    EXPECT_EQ(rs.intero("cod"), 2);
    ASSERT_TRUE(rs.FindNext({{"serv", 1}}));
    EXPECT_EQ(rs.intero("cod"), 1);
    EXPECT_FALSE(rs.FindNext({{"serv", 1}}));
    EXPECT_EQ(rs.intero("cod"), 1);   // not found: the cursor stays

    struct Caso { Campi criteri; int atteso; } casi[] = {
        {{{"nome", "ZETA"}}, 5},                       // text without regard to case
        {{{"nome", "zeta"}, {"serv", 2}}, 9},          // every pair must match
        {{{"serv", "2"}}, 9},                          // a number given as text
        {{{"Quando", QVariant()}, {"cod", 2}}, 2},     // Null matches Null
        {{{"serv", 3}}, 0},
        {{{"manca", 1}}, 0},
    };
    for (const auto& c : casi) {
        rs.MoveFirst();
        const bool trovato = rs.FindFirst(c.criteri);
        EXPECT_EQ(trovato ? rs.intero("cod") : 0, c.atteso) << c.criteri.first().first.toStdString();
    }

    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche", "serv = ?", {1}, "cod").ok());
    EXPECT_EQ(rs.RecordCount(), 3);
    ASSERT_TRUE(rs.FindFirst({{"serv", 1}}));
    EXPECT_EQ(rs.intero("cod"), 1);
}

TEST_F(RecordsetTest, AddNewEditAndDeleteWriteThroughAndMoveTheCursorAsExpected) {
    riga(5, 1, "a");
    riga(2, 1, "b");
    riga(9, 1, "c");
    Recordset rs;
    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche").ok());
    EXPECT_EQ(rs.imposta("nome", "x").numero, codici::SenzaModifica);
    EXPECT_EQ(rs.Update().numero, codici::SenzaModifica);

    ASSERT_TRUE(rs.AddNew().ok());
    EXPECT_EQ(rs.imposta("nessuno", 1).numero, codici::CampoNonTrovato);
    ASSERT_TRUE(rs.imposta("cod", 7).ok());
    EXPECT_EQ(rs.intero("cod"), 7);   // the pending record is what the getters show
    ASSERT_TRUE(rs.Update().ok());
    EXPECT_EQ(rs.intero("cod"), 5);   // the cursor stays on the row it was on
    rs.MoveLast();
    EXPECT_EQ(rs.intero("cod"), 7);
    EXPECT_EQ(rs.intero("Attivo"), -1);   // the column default, read back

    ASSERT_TRUE(rs.FindFirst({{"cod", 2}}));
    ASSERT_TRUE(rs.Edit().ok());
    ASSERT_TRUE(rs.imposta("nome", "bb").ok());
    rs.CancelUpdate();
    EXPECT_EQ(rs.testo("nome"), "b");
    ASSERT_TRUE(rs.Edit().ok());
    ASSERT_TRUE(rs.imposta("nome", "bb").ok());
    ASSERT_TRUE(rs.Update().ok());
    EXPECT_EQ(rs.testo("nome"), "bb");

    ASSERT_TRUE(rs.Delete().ok());
    EXPECT_EQ(rs.Edit().numero, codici::NessunRecordCorrente);
    rs.MoveNext();
    EXPECT_EQ(rs.intero("cod"), 9);
    EXPECT_EQ(codici(), (QList<int>{5, 9, 7}));
    Recordset ultimo;
    ASSERT_TRUE(ultimo.apriDynaset(db, "Periferiche", "cod = ?", {7}).ok());
    EXPECT_EQ(ultimo.testo("nome", "-"), "-");

    Recordset snap;
    ASSERT_TRUE(snap.apriSnapshot(db, "SELECT * FROM Periferiche").ok());
    EXPECT_EQ(snap.AddNew().numero, codici::SoloLettura);
    EXPECT_EQ(snap.Delete().numero, codici::SoloLettura);
}

TEST_F(RecordsetTest, AppendOnlyLoadsNoRowsAndAppendsAtTheEnd) {
    riga(5, 1, "a");
    riga(2, 1, "b");
    Recordset rs;
    ASSERT_TRUE(rs.apriSoloAggiunta(db, "PERIFERICHE").ok());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.FindFirst({{"cod", 5}}));
    EXPECT_EQ(rs.Edit().numero, codici::NessunRecordCorrente);
    for (int cod : {8, 1}) {
        ASSERT_TRUE(rs.AddNew().ok());
        ASSERT_TRUE(rs.imposta("cod", cod).ok());
        ASSERT_TRUE(rs.Update().ok());
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(codici(), (QList<int>{5, 2, 8, 1}));
    Recordset manca;
    EXPECT_FALSE(manca.apriSoloAggiunta(db, "eventi").ok());
}

// A write lock held by another connection: Update answers RecordBloccato and keeps the
// pending record, which is stored whole once the lock is gone.
TEST_F(RecordsetTest, UpdateUnderAForeignLockIsRefusedAndCanBeRetried) {
    riga(5, 1, "a");
    Database altro;
    ASSERT_TRUE(altro.apri(percorso(), Durata::CartellaDati).ok());
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    ASSERT_TRUE(altro.esegui("UPDATE Periferiche SET nome = 'lock' WHERE cod = 5").ok());

    Recordset rs;
    ASSERT_TRUE(rs.apriDynaset(db, "Periferiche").ok());   // reading is not blocked
    ASSERT_TRUE(rs.AddNew().ok());
    ASSERT_TRUE(rs.imposta("cod", 6).ok());
    ASSERT_TRUE(rs.imposta("nome", "nuovo").ok());
    EXPECT_EQ(rs.Update().numero, codici::RecordBloccato);
    EXPECT_EQ(rs.Update().numero, codici::RecordBloccato);
    EXPECT_TRUE(rs.inModifica());
    ASSERT_TRUE(altro.annullaTransazione().ok());
    ASSERT_TRUE(rs.Update().ok());
    EXPECT_EQ(codici(), (QList<int>{5, 6}));
    EXPECT_EQ(codici("nome = 'nuovo'"), QList<int>{6});
}

// The same query run again on one connection, with other values each time, gives each run
// its own rows, sees rows another connection wrote in between, and leaves the file free for
// another workstation's write once its rows are read.
TEST_F(RecordsetTest, AQueryRunAgainReadsAfreshAndHoldsNoLockBetweenRuns) {
    riga(5, 1, "a");
    riga(2, 2, "b");
    riga(8, 1, "c");
    Database altro;
    ASSERT_TRUE(altro.apri(percorso(), Durata::CartellaDati).ok());
    const QString sql = "SELECT * FROM Periferiche WHERE serv = ? ORDER BY rowid";
    const auto leggi = [&](int serv) {
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, sql, {serv}).ok());
        QList<int> c;
        for (; !rs.Eof(); rs.MoveNext()) c << rs.intero("cod");
        return c;
    };
    for (int giro = 0; giro < 3; ++giro) {
        EXPECT_EQ(leggi(1), (QList<int>{5, 8})) << giro;
        EXPECT_EQ(leggi(2), QList<int>{2}) << giro;
        EXPECT_EQ(leggi(3), QList<int>{}) << giro;
    }
    // Another connection writes, under a write lock of its own, right after a read.
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    ASSERT_TRUE(altro.esegui("INSERT INTO Periferiche (cod, serv, nome) VALUES (9, 1, 'd')").ok());
    ASSERT_TRUE(altro.confermaTransazione().ok());
    EXPECT_EQ(leggi(1), (QList<int>{5, 8, 9}));
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    ASSERT_TRUE(altro.esegui("DELETE FROM Periferiche WHERE cod = 5").ok());
    ASSERT_TRUE(altro.confermaTransazione().ok());
    EXPECT_EQ(leggi(1), (QList<int>{8, 9}));
    // A query that fails is not kept: the table comes back and the same text runs.
    ASSERT_TRUE(db.esegui("ALTER TABLE Periferiche RENAME TO Vecchie").ok());
    Recordset rs;
    EXPECT_FALSE(rs.apriSnapshot(db, sql, {1}).ok());
    ASSERT_TRUE(db.esegui("ALTER TABLE Vecchie RENAME TO Periferiche").ok());
    EXPECT_EQ(leggi(1), (QList<int>{8, 9}));
    db.chiudi();   // the kept statements go with the connection, without complaint
}

// Every row reads as the driver itself reads it: type, Null, value. The later rows come
// straight from the engine, so the table has several rows of every kind of cell, and text
// that is not ASCII, with an inner NUL, empty or repeated from the row before.
TEST_F(RecordsetTest, RowsReadAsTheDriverReadsThem) {
    ASSERT_TRUE(db.esegui("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, x)").ok());
    const QVariantList righe[] = {
        {qint64(1), 1.5, QString("zona"), QByteArray("\x01\x02", 2), QVariant()},
        {qint64(-70000), -0.25, QString("città €"), QByteArray(""), qint64(9000000000)},
        {QVariant(), QVariant(), QString(""), QVariant(), QString("testo")},
        {qint64(2), 2.0, QString("zona"), QByteArray("\xff", 1), 3.75},
        {qint64(3), 1e300, QString::fromLatin1("a\0b", 3), QByteArray("z"), QString("ünï")},
        {qint64(4), 0.0, QString("zona"), QByteArray("\0", 1), QString("")},
    };
    for (const auto& r : righe) ASSERT_TRUE(db.esegui("INSERT INTO t VALUES (?, ?, ?, ?, ?)", r).ok());

    QSqlQuery q(QSqlDatabase::database(db.connessione()->nome, false));
    ASSERT_TRUE(q.exec("SELECT * FROM t ORDER BY rowid"));
    QList<QVariantList> attese;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i);
        attese << v;
    }
    q.finish();
    ASSERT_EQ(attese.size(), 6);

    for (int volta = 1; volta <= 2; ++volta) {   // the second run reuses the prepared statement
        Recordset rs;
        ASSERT_TRUE(rs.apriSnapshot(db, "SELECT * FROM t ORDER BY rowid").ok());
        ASSERT_EQ(rs.RecordCount(), 6);
        for (int r = 0; r < 6; ++r, rs.MoveNext())
            for (int c = 0; c < 5; ++c) {
                const QVariant letto = rs.valore(rs.campi()[c]);
                const QVariant& atteso = attese[r][c];
                SCOPED_TRACE(testing::Message() << "run " << volta << " row " << r << " column " << c);
                EXPECT_EQ(letto.typeId(), atteso.typeId());
                EXPECT_EQ(letto.isNull(), atteso.isNull());
                EXPECT_EQ(letto, atteso);
                if (atteso.typeId() == QMetaType::QString) {
                    EXPECT_EQ(letto.toString().isNull(), atteso.toString().isNull());
                }
            }
    }
}

// Finding by column gives what finding by name gives, a missing column the default.
TEST_F(RecordsetTest, ReadingByColumnMatchesReadingByName) {
    ASSERT_TRUE(db.esegui("INSERT INTO Periferiche (cod, serv, nome, Peso) VALUES (7, 2, 'sette', 1.5)").ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT * FROM Periferiche").ok());
    EXPECT_EQ(rs.intero(rs.colonna("COD")), rs.intero("cod"));
    EXPECT_EQ(rs.lungo(rs.colonna("serv")), 2);
    EXPECT_EQ(rs.testo(rs.colonna("Nome")), QString("sette"));
    EXPECT_EQ(rs.reale(rs.colonna("peso")), 1.5);
    EXPECT_TRUE(rs.nullo(rs.colonna("Quando")));
    EXPECT_EQ(rs.colonna("manca"), -1);
    EXPECT_TRUE(rs.nullo(-1));
    EXPECT_EQ(rs.intero(-1, 9), 9);
    EXPECT_EQ(rs.testo(99, "def"), QString("def"));
    rs.MoveNext();   // past the last row
    EXPECT_TRUE(rs.nullo(rs.colonna("cod")));
    EXPECT_EQ(rs.intero(rs.colonna("cod"), 4), 4);
}

} // namespace
} // namespace korb
