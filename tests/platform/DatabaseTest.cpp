/*
 * Drives the database layer against real files in temporary folders and checks what stays on disk
 * as well as what each call returns. Most tests build a file with fileConRighe, open it through
 * Database with a Durata that selects journal and sync mode, then read the rows back in insertion
 * order with chiavi. A schema passed at opening lets an older file gain columns, tables and
 * indexes, while creation, copying and compaction refuse a target that exists. Locks between
 * workstations are imitated by a second Database on the same file with a transaction left open.
 * Tests that depend on file permissions skip themselves where permissions have no effect.
 */
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/PermessiFile.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::CartellaTemporanea;

// A data-folder file with table t(k, v) holding the given rows.
QString fileConRighe(const CartellaTemporanea& dir, const QString& nome, const QList<int>& chiavi) {
    const QString p = dir.percorso(nome);
    const Schema s{{{QStringLiteral("t"), {{"k", TipoCampo::Intero}, {"v", TipoCampo::Testo}}, {}}}};
    EXPECT_TRUE(creaDatabase(p, s, Durata::CartellaDati).ok());
    Database db;
    EXPECT_TRUE(db.apri(p, Durata::CartellaDati).ok());
    // v holds the key as text, so key 7 gives the row (7, "7"); later tests use this to check that
    // a column kept its data. The connection closes when db leaves scope, so callers get a file
    // that nobody holds open.
    for (int k : chiavi) EXPECT_TRUE(db.esegui("INSERT INTO t (k, v) VALUES (?, ?)", {k, QString::number(k)}).ok());
    return p;
}

QList<int> chiavi(Database& db) {
    Recordset rs;
    // Sorting by rowid gives the order of insertion. Without it the engine could walk an index on
    // k, and a file filled with 7, 3, 5 might come back as 3, 5, 7.
    EXPECT_TRUE(rs.apriSnapshot(db, "SELECT k FROM t ORDER BY rowid").ok());
    QList<int> k;
    for (; !rs.Eof(); rs.MoveNext()) k << rs.intero("k");
    return k;
}

TEST(Database, OpeningNeverCreatesAFileAndRefusesOneThatIsNoDatabase) {
    CartellaTemporanea dir;
    // The contents are written raw, without the engine, so the files can be things the engine
    // would not produce itself.
    auto scrivi = [&](const char* nome, const QByteArray& contenuto) {
        QFile f(dir.percorso(nome));
        f.open(QIODevice::WriteOnly);
        f.write(contenuto);
    };
    scrivi("testo.mdb", "just some text that is long enough to fill a database header page\n");
    scrivi("vuoto.mdb", "");
    // The length 16 takes in the terminating zero after the 15 visible characters, which is part
    // of the SQLite signature. The file thus passes a check of the signature alone and has to be
    // refused on what follows it.
    QByteArray finto("SQLite format 3", 16);
    finto.append(200, 'x');
    scrivi("finto.mdb", finto);   // the right header, then garbage

    const Schema schema{{{QStringLiteral("t"), {{"k", TipoCampo::Intero}}, {}}}};
    // Taken before the openings and compared at the end, so that a failed opening which left its
    // Qt connection registered would show up.
    const QStringList prima = QSqlDatabase::connectionNames();
    struct Caso { const char* nome; int32_t numero; } casi[] = {
        {"manca.mdb", codici::FileNonTrovato},
        {"testo.mdb", codici::DatabaseNonValido},
        {"vuoto.mdb", codici::DatabaseNonValido},
        {"finto.mdb", codici::DatabaseNonValido},
    };
    for (const auto& c : casi) {
        // Both modes are tried because the configuration mode switches the journal to write-ahead
        // logging, a step that writes to the file and could turn an empty or foreign file into a
        // database.
        for (Durata d : {Durata::CartellaDati, Durata::CartellaConfigurazione}) {
            Database db;
            const Esito e = db.apri(dir.percorso(c.nome), d, &schema);
            EXPECT_EQ(e.numero, c.numero) << c.nome << " " << e.descrizione.toStdString();
            EXPECT_FALSE(db.aperto()) << c.nome;
        }
    }
    // SQLite by default creates a missing file on opening, and treats an empty one as a new
    // database; the absent file and the size of 0 show that neither happened.
    EXPECT_FALSE(dir.esiste("manca.mdb"));
    EXPECT_EQ(QFileInfo(dir.percorso("vuoto.mdb")).size(), 0);
    for (const char* resto : {"manca.mdb-journal", "manca.mdb-wal", "testo.mdb-wal", "vuoto.mdb-wal"})
        EXPECT_FALSE(dir.esiste(resto)) << resto;
    EXPECT_EQ(QSqlDatabase::connectionNames(), prima);
}

// A configuration file that cannot be written is read all the same, and says so; writes to it
// fail as I/O errors. A file that cannot be read at all is unreadable, not damaged.
TEST(Database, AConfigurationFileThatCannotBeWrittenIsOpenedReadOnly) {
    const Schema s{{{QStringLiteral("t"), {{"k", TipoCampo::Intero}}, {}}}};
    // A configuration file with rows 1 and 2 in folder conf of the test's folder, closed
    // cleanly (no write-ahead log or shared-memory file left beside it).
    auto crea = [&](const CartellaTemporanea& dir, Durata modo) {
        EXPECT_TRUE(QDir(dir.percorso()).mkpath("conf"));
        const QString p = dir.percorso("conf/cfg.MDB");
        EXPECT_TRUE(creaDatabase(p, s, modo).ok());
        // This connection ends with the lambda, before the caller changes permissions, so the rows
        // are already merged into the main file.
        Database db;
        EXPECT_TRUE(db.apri(p, modo).ok());
        for (int k : {1, 2}) EXPECT_TRUE(db.esegui("INSERT INTO t (k) VALUES (?)", {k}).ok());
        return p;
    };
    struct Caso {
        const char* nome;
        Durata modoFile;   // the journal mode the file was written in
        bool cartella;     // the folder read-only, else the file
        bool pieno;        // opened while no file may grow
    } casi[] = {
        {"read-only folder", Durata::CartellaConfigurazione, true, false},
        {"read-only file", Durata::CartellaConfigurazione, false, false},
        {"read-only folder, file in rollback-journal mode", Durata::CartellaDati, true, false},
        {"full disk", Durata::CartellaConfigurazione, false, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea dir;
        const QString p = crea(dir, c.modoFile);
        test::PermessiFile permessi;
        // File modes do not bind a privileged process such as root. The skip returns from the
        // whole test, so the remaining cases and the writable check at the end are left out too.
        if (!permessi.efficaci()) {
            GTEST_SKIP() << "file modes do not stop this process";
        }
        // The full-disk case keeps normal permissions: there the obstacle is the ban on growing
        // files during the opening.
        if (!c.pieno) {
            ASSERT_TRUE(permessi.soloLettura(c.cartella ? dir.percorso("conf") : p));
        }
        Database db;
        Esito e;
        // Wrapped in a lambda so that the very same opening can run directly or inside
        // SenzaSpazio; the result goes to e because the assertion comes afterwards.
        auto apri = [&] { e = db.apri(p, Durata::CartellaConfigurazione, &s); };
        if (c.pieno) test::SenzaSpazio(apri);
        else apri();
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        EXPECT_TRUE(db.solaLettura());
        EXPECT_EQ(chiavi(db), (QList<int>{1, 2}));
        // In the full-disk case this insert runs after SenzaSpazio has returned and is still
        // expected to fail: being read-only is settled at opening and lasts until the database is
        // closed.
        EXPECT_EQ(db.esegui("INSERT INTO t (k) VALUES (3)").numero, codici::ErroreIO);
        db.chiudi();
        // Closing resets the flag, so a Database object used again for another file does not start
        // out as read-only.
        EXPECT_FALSE(db.solaLettura());
    }
    // A writable file in a writable folder is not read-only.
    CartellaTemporanea dir;
    Database db;
    ASSERT_TRUE(db.apri(crea(dir, Durata::CartellaConfigurazione), Durata::CartellaConfigurazione, &s).ok());
    EXPECT_FALSE(db.solaLettura());
}

// Changes still in a write-ahead log that the engine cannot read without a writable folder are
// never passed over by reading the file as it stands.
TEST(Database, AReadOnlyConfigurationFileWithUnmergedChangesIsNotReadWithoutThem) {
    CartellaTemporanea dir;
    const Schema s{{{QStringLiteral("t"), {{"k", TipoCampo::Intero}}, {}}}};
    ASSERT_TRUE(QDir(dir.percorso()).mkpath("conf"));
    const QString p = dir.percorso("conf/cfg.MDB");
    ASSERT_TRUE(creaDatabase(p, s, Durata::CartellaConfigurazione).ok());
    {
        // A crash with rows in the log: the files as they were while the connection was open.
        Database db;
        ASSERT_TRUE(db.apri(p, Durata::CartellaConfigurazione).ok());
        // With automatic checkpoints off, row 7 stays in the log and is not merged into cfg.MDB.
        // The main file alone would therefore look valid but lack the row.
        ASSERT_TRUE(db.esegui("PRAGMA wal_autocheckpoint=0").ok());
        ASSERT_TRUE(db.esegui("INSERT INTO t (k) VALUES (7)").ok());
        ASSERT_TRUE(QDir(dir.percorso()).mkpath("copia"));
        // Copied while the connection is open, because SQLite merges and deletes the log when the
        // last connection closes. The shared-memory file is left out, so a reader would have to
        // create it, which the read-only folder prevents.
        for (const char* f : {"cfg.MDB", "cfg.MDB-wal"})
            ASSERT_TRUE(QFile::copy(dir.percorso(QStringLiteral("conf/") + f), dir.percorso(QStringLiteral("copia/") + f)));
    }
    test::PermessiFile permessi;
    if (!permessi.efficaci()) {
        GTEST_SKIP() << "file modes do not stop this process";
    }
    ASSERT_TRUE(permessi.soloLettura(dir.percorso("copia")));
    Database db;
    const Esito e = db.apri(dir.percorso("copia/cfg.MDB"), Durata::CartellaConfigurazione, &s);
    EXPECT_EQ(e.numero, codici::ErroreIO);
    // The message has to name the log file, since cfg.MDB itself is intact and readable.
    EXPECT_TRUE(e.descrizione.contains("cfg.MDB-wal")) << e.descrizione.toStdString();
    EXPECT_FALSE(db.aperto());
}

// The file is a valid database with one row, so the error must come from the refused read.
// Reporting DatabaseNonValido here would make a permission problem look like damage.
TEST(Database, AFileThatCannotBeReadIsUnreadableNotDamaged) {
    CartellaTemporanea dir;
    const QString p = fileConRighe(dir, "x.mdb", {1});
    test::PermessiFile permessi;
    if (!permessi.efficaci()) {
        GTEST_SKIP() << "file modes do not stop this process";
    }
    ASSERT_TRUE(permessi.illeggibile(p));
    for (Durata d : {Durata::CartellaDati, Durata::CartellaConfigurazione}) {
        Database db;
        const Esito e = db.apri(p, d);
        EXPECT_EQ(e.numero, codici::ErroreIO) << e.descrizione.toStdString();
        EXPECT_FALSE(db.aperto());
    }
}

TEST(Database, FindsAFileWhoseNameDiffersOnlyInCase) {
    CartellaTemporanea dir;
    ASSERT_TRUE(QDir(dir.percorso()).mkpath("Dati/Map"));
    fileConRighe(dir, "Dati/DBKorb01.mdb", {1});
    QFile(dir.percorso("Dati/Map/Base.wmf")).open(QIODevice::WriteOnly);
    const QString base = dir.percorso();
    // The rows cover an exact name, a different case in both folder and file, and backslashes as
    // separators. With no match the folder and name are simply joined, so the caller still gets a
    // path it can report.
    struct Caso { QString cartella, nome, atteso; } casi[] = {
        {base, "Dati/DBKorb01.mdb", base + "/Dati/DBKorb01.mdb"},
        {base, "dati/dbkorb01.MDB", base + "/Dati/DBKorb01.mdb"},
        {base + "\\Dati", "map\\base.WMF", base + "/Dati/Map/Base.wmf"},
        {base, "Dati/manca.mdb", base + "/Dati/manca.mdb"},   // none: the plain path
    };
    for (const auto& c : casi) EXPECT_EQ(TrovaFile(c.cartella, c.nome), c.atteso) << c.nome.toStdString();

    Database db;
    ASSERT_TRUE(db.apri(base + "/Dati/dbkorb01.MDB", Durata::CartellaDati).ok());
    // percorso gives the name as it is on disk, not as it was asked for.
    EXPECT_EQ(db.percorso(), base + "/Dati/DBKorb01.mdb");
}

// Both cases open the same file in turn. The write-ahead mode is stored in the file while the sync
// level belongs to the connection, so each opening has to set them for itself: the second must
// turn "delete" into "wal".
TEST(Database, JournalAndSyncFollowTheFolderOfTheFile) {
    CartellaTemporanea dir;
    struct Caso { Durata durata; const char* journal; int sincrono; } casi[] = {
        {Durata::CartellaDati, "delete", 2},            // FULL
        {Durata::CartellaConfigurazione, "wal", 1},     // NORMAL
    };
    const QString p = fileConRighe(dir, "x.mdb", {1});
    for (const auto& c : casi) {
        Database db;
        ASSERT_TRUE(db.apri(p, c.durata).ok());
        Recordset rs;
        ASSERT_TRUE(rs.apriSnapshot(db, "PRAGMA journal_mode").ok());
        EXPECT_EQ(rs.testo("journal_mode"), c.journal);
        ASSERT_TRUE(rs.apriSnapshot(db, "PRAGMA synchronous").ok());
        EXPECT_EQ(rs.intero("synchronous"), c.sincrono);
    }
}

// Global because Qt's message handler is a plain function pointer and cannot capture a local list;
// the test clears it before use.
QStringList avvisi;
void raccogliAvvisi(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    if (tipo != QtDebugMsg && tipo != QtInfoMsg) avvisi << testo;
}

TEST(Database, ClosingLeavesNoConnectionNorWarningAndStopsItsRecordsets) {
    CartellaTemporanea dir;
    const QString p = fileConRighe(dir, "x.mdb", {1, 2});
    const QStringList prima = QSqlDatabase::connectionNames();
    avvisi.clear();
    const auto precedente = qInstallMessageHandler(raccogliAvvisi);
    // Declared outside the block so that it outlives both connections and can be used after they
    // are gone.
    Recordset rs;
    {
        Database db;
        ASSERT_TRUE(db.apri(p, Durata::CartellaDati).ok());
        Database altro;
        ASSERT_TRUE(altro.apri(p, Durata::CartellaDati).ok());
        // Two openings of one file need different connection names: Qt replaces a connection when
        // another is added under the same name.
        EXPECT_NE(db.connessione()->nome, altro.connessione()->nome);
        ASSERT_TRUE(rs.apriDynaset(db, "t").ok());
        ASSERT_TRUE(rs.Edit().ok());
        // The recordset belongs to the first connection, not to the variable db. After the move db
        // is open again, on the other connection, yet the edit begun earlier must not be written
        // through it.
        db = std::move(altro);   // the first connection closes here
        // Setting a field only fills the pending edit and still succeeds; the closed connection is
        // noticed at Update, where the row would be written.
        EXPECT_EQ(rs.imposta("v", "z").numero, 0);
        EXPECT_EQ(rs.Update().numero, codici::DatabaseNonAperto);
    }
    EXPECT_EQ(rs.AddNew().numero, codici::DatabaseNonAperto);
    qInstallMessageHandler(precedente);
    // Qt warns when a connection is removed while queries still use it, so an empty list shows
    // that the recordset's query was released before the removal.
    EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
    EXPECT_EQ(QSqlDatabase::connectionNames(), prima);
}

TEST(Database, BindsPositionalAndNamedParameters) {
    CartellaTemporanea dir;
    Database db;
    ASSERT_TRUE(db.apri(fileConRighe(dir, "x.mdb", {}), Durata::CartellaDati).ok());
    // Pasted into the SQL text, this value would end the string literal and drop the table.
    // Reading it back unchanged shows that it travelled as a bound value.
    const QString astuto = "x'); DROP TABLE t; --";
    ASSERT_TRUE(db.esegui("INSERT INTO t (k, v) VALUES (?, ?)", {1, astuto}).ok());
    // Names in the map are accepted with or without the leading colon, as "k" and ":v" show.
    ASSERT_TRUE(db.esegui("INSERT INTO t (k, v) VALUES (:k, :v)", QVariantMap{{"k", 2}, {":v", "due"}}).ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT v FROM t WHERE k = :k", QVariantMap{{"k", 1}}).ok());
    EXPECT_EQ(rs.testo("v"), astuto);
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT v FROM t WHERE k = ?", {2}).ok());
    EXPECT_EQ(rs.testo("V"), "due");
    EXPECT_EQ(db.esegui("INSERT INTO manca VALUES (?)", {1}).numero, codici::ErroreSql);
}

TEST(Database, ARolledBackTransactionLeavesThePreviousRows) {
    CartellaTemporanea dir;
    Database db;
    ASSERT_TRUE(db.apri(fileConRighe(dir, "x.mdb", {1, 2}), Durata::CartellaDati).ok());
    ASSERT_TRUE(db.iniziaTransazione().ok());
    ASSERT_TRUE(db.esegui("DELETE FROM t WHERE k = 1").ok());
    ASSERT_TRUE(db.esegui("INSERT INTO t (k) VALUES (3)").ok());
    Recordset rs;
    // Row 3 is added with a statement and row 4 through a recordset. Both use db's connection, so
    // the rollback must undo both and bring back row 1.
    ASSERT_TRUE(rs.apriDynaset(db, "t").ok());
    ASSERT_TRUE(rs.AddNew().ok());
    ASSERT_TRUE(rs.imposta("k", 4).ok());
    ASSERT_TRUE(rs.Update().ok());
    ASSERT_TRUE(db.annullaTransazione().ok());
    EXPECT_EQ(chiavi(db), (QList<int>{1, 2}));

    // A new transaction can begin on the same connection straight after the rollback; rows 3 and 4
    // do not reappear when it commits.
    ASSERT_TRUE(db.iniziaTransazione().ok());
    ASSERT_TRUE(db.esegui("INSERT INTO t (k) VALUES (5)").ok());
    ASSERT_TRUE(db.confermaTransazione().ok());
    EXPECT_EQ(chiavi(db), (QList<int>{1, 2, 5}));
}

TEST(Schema, OpeningAddsMissingColumnsAndTablesAndKeepsTheData) {
    CartellaTemporanea dir;
    const QString p = fileConRighe(dir, "vecchio.mdb", {7, 3});
    // The old file has a table t with k and v, and the schema calls it "T": names match without
    // regard to case, so the two missing columns are added to t and no second table is made.
    const Schema nuovo{{
        {"T", {{"k", TipoCampo::Intero}, {"v", TipoCampo::Testo}, {"AbilitaRele", TipoCampo::Intero, 0},
               {"Quando", TipoCampo::Data}}, {}},
        {"Nuova", {{"Chiave", TipoCampo::Testo}, {"Valore", TipoCampo::Reale, 1.5}}, {"Chiave"}},
    }};
    {
        Database db;
        ASSERT_TRUE(db.apri(p, Durata::CartellaDati, &nuovo).ok());
        EXPECT_EQ(db.colonne("t"), (QStringList{"k", "v", "AbilitaRele", "Quando"}));
        EXPECT_EQ(db.colonne("nuova"), (QStringList{"Chiave", "Valore"}));
        EXPECT_EQ(chiavi(db), (QList<int>{7, 3}));
        Recordset rs;
        ASSERT_TRUE(rs.apriDynaset(db, "t").ok());
        EXPECT_EQ(rs.testo("v"), "7");
        // The fallback 9 differs from the expected 0, so a column left Null in the old rows would
        // not pass for the default.
        EXPECT_EQ(rs.intero("abilitarele", 9), 0);   // the default reaches the old rows
        EXPECT_FALSE(rs.data("quando").isValid());
        // Valore is left out of the insert, so the 1.5 read next must come from the default
        // declared in the table itself.
        ASSERT_TRUE(db.esegui("INSERT INTO nuova (Chiave) VALUES ('a')").ok());
        ASSERT_TRUE(rs.apriSnapshot(db, "SELECT Valore FROM nuova").ok());
        EXPECT_EQ(rs.reale("valore"), 1.5);
    }
    Database db;   // a file that is up to date opens unchanged
    ASSERT_TRUE(db.apri(p, Durata::CartellaDati, &nuovo).ok());
    EXPECT_EQ(db.colonne("t").size(), 4);
    EXPECT_EQ(chiavi(db), (QList<int>{7, 3}));
}

// The indexes of a table's schema: on a new file, added to an old one with its rows and their
// order kept; a file another workstation holds for writing opens without a missing index and
// gets it at a later opening.
TEST(Schema, IndexesAreMadeAndAddedAndAMissingOneNeverStopsTheOpening) {
    auto indici = [](Database& db, const QString& tabella) {
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT name FROM pragma_index_list(?) ORDER BY name", {tabella}).ok());
        QStringList n;
        for (; !rs.Eof(); rs.MoveNext()) n << rs.testo("name");
        return n;
    };
    SchemaTabella t{"T", {{"k", TipoCampo::Intero}, {"v", TipoCampo::Testo}}, {}};
    t.indici << SchemaIndice{"T_k", {"k"}};
    const Schema conIndice{{t}};
    CartellaTemporanea dir;

    ASSERT_TRUE(creaDatabase(dir.percorso("nuovo.mdb"), conIndice, Durata::CartellaDati).ok());
    {
        Database db;
        ASSERT_TRUE(db.apri(dir.percorso("nuovo.mdb"), Durata::CartellaDati).ok());
        EXPECT_EQ(indici(db, "T"), QStringList{"T_k"});
    }

    const QString p = fileConRighe(dir, "vecchio.mdb", {7, 3, 5});
    Database altro;
    ASSERT_TRUE(altro.apri(p, Durata::CartellaDati).ok());
    // Nothing is written after this call, so the test relies on the call itself taking the write
    // lock. A plain deferred BEGIN in SQLite would lock nothing yet, and the index would be added
    // at once.
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    {
        Database db;
        ASSERT_TRUE(db.apri(p, Durata::CartellaDati, &conIndice).ok());
        // The index only serves speed, so failing to add it is tolerated: the opening succeeds and
        // the rows can be read.
        EXPECT_TRUE(indici(db, "T").isEmpty());
        EXPECT_EQ(chiavi(db), (QList<int>{7, 3, 5}));
    }
    // Once the lock is released, the next opening with the same schema finds the index still
    // missing and adds it.
    ASSERT_TRUE(altro.annullaTransazione().ok());
    altro.chiudi();
    Database db;
    ASSERT_TRUE(db.apri(p, Durata::CartellaDati, &conIndice).ok());
    EXPECT_EQ(indici(db, "t"), QStringList{"T_k"});
    EXPECT_EQ(chiavi(db), (QList<int>{7, 3, 5}));   // table order, not the index's
    // A missing column still cannot be added under the other workstation's lock: that fails.
    const Schema conColonna{{{"T", {{"k", TipoCampo::Intero}, {"v", TipoCampo::Testo}, {"w", TipoCampo::Intero}}, {}}}};
    db.chiudi();
    ASSERT_TRUE(altro.apri(p, Durata::CartellaDati).ok());
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    // Unlike an index, a column is needed by the queries that name it, so the opening reports the
    // lock instead of going on without it.
    EXPECT_EQ(db.apri(p, Durata::CartellaDati, &conColonna).numero, codici::RecordBloccato);
    ASSERT_TRUE(altro.annullaTransazione().ok());
}

TEST(Schema, CreatingRefusesAnExistingFileInAnyCase) {
    CartellaTemporanea dir;
    const QString p = fileConRighe(dir, "CFG.mdb", {1});
    const Schema s{{{QStringLiteral("altra"), {{"k", TipoCampo::Intero}}, {}}}};
    for (const char* nome : {"CFG.mdb", "cfg.MDB"})
        EXPECT_EQ(creaDatabase(dir.percorso(nome), s, Durata::CartellaConfigurazione).numero, codici::FileEsistente);
    // A missing folder gets its own error and is not created on the way.
    EXPECT_EQ(creaDatabase(dir.percorso("manca/x.mdb"), s, Durata::CartellaDati).numero, codici::PercorsoNonValido);
    // The refused creations must leave the existing file as it was: row 1 is there and the table
    // altra was not added.
    Database db;
    ASSERT_TRUE(db.apri(p, Durata::CartellaDati).ok());
    EXPECT_EQ(chiavi(db), QList<int>{1});
    EXPECT_TRUE(db.colonne("altra").isEmpty());
}

// Another workstation holds the source with an uncommitted write: the copy holds the committed
// rows only, and neither copy nor compaction ever replaces an existing file.
TEST(Database, CopiesAndCompactsThroughTheEngineAndNeverOverwrite) {
    CartellaTemporanea dir;
    const QString p = fileConRighe(dir, "ekorb.mdb", {1, 2, 3});
    const QString occupato = fileConRighe(dir, "tmp.mdb", {9});
    Database altro;
    ASSERT_TRUE(altro.apri(p, Durata::CartellaDati).ok());
    ASSERT_TRUE(altro.iniziaTransazione().ok());
    // Row 4 stays uncommitted while the copy and the compaction into another file run, so neither
    // may contain it.
    ASSERT_TRUE(altro.esegui("INSERT INTO t (k) VALUES (4)").ok());

    ASSERT_TRUE(copiaDatabase(p, dir.percorso("copia.mdb")).ok());
    // tmp.mdb exists, so TMP.mdb counts as taken even where the file system would allow both
    // names.
    EXPECT_EQ(copiaDatabase(p, dir.percorso("TMP.mdb")).numero, codici::FileEsistente);
    EXPECT_EQ(copiaDatabase(dir.percorso("manca.mdb"), dir.percorso("c2.mdb")).numero, codici::FileNonTrovato);
    EXPECT_FALSE(dir.esiste("c2.mdb"));

    Database db;
    ASSERT_TRUE(db.apri(p, Durata::CartellaDati).ok());
    EXPECT_EQ(db.compattaIn(occupato).numero, codici::FileEsistente);
    ASSERT_TRUE(db.compattaIn(dir.percorso("compatto.mdb")).ok());
    // The other connection must let go of its write lock here: the delete and the compaction in
    // place both need it.
    ASSERT_TRUE(altro.annullaTransazione().ok());
    ASSERT_TRUE(db.esegui("DELETE FROM t WHERE k = 2").ok());
    ASSERT_TRUE(db.compatta().ok());
    EXPECT_EQ(chiavi(db), (QList<int>{1, 3}));

    for (const char* nome : {"copia.mdb", "compatto.mdb"}) {
        Database c;
        ASSERT_TRUE(c.apri(dir.percorso(nome), Durata::CartellaDati).ok()) << nome;
        // Both files were made before row 2 was deleted, so they still hold 1, 2, 3.
        EXPECT_EQ(chiavi(c), (QList<int>{1, 2, 3})) << nome;
    }
    Database t;
    ASSERT_TRUE(t.apri(occupato, Durata::CartellaDati).ok());
    EXPECT_EQ(chiavi(t), QList<int>{9});
}

} // namespace
} // namespace korb
