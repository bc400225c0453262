/*
 * Drives DatabaseEventi against a real ekorb.mdb in a temporary folder and checks which event rows
 * end up in the file, in the waiting queue, in a recovery file or only in the log. A second
 * connection takes an exclusive lock to force the failing paths, and releasing it lets a retry or
 * a later start store what was kept. Results are read back through separate connections, so the
 * tests see what reached the disk and not what the object remembers. Log entries are checked along
 * with the rows, and their number field carries how many rows were concerned.
 */
#include "archive/DatabaseEventi.h"
#include "base/RigheStampa.h"
#include "archive/ModuloArchivio.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/PermessiFile.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Builds a row in which just type and zone vary, so a test can identify it later by the
// "type/zone" text from righe(). The remaining values are fixed, and some checks depend on them,
// such as operator "0007" in the recovery file.
RigaEvento Riga(int16_t tipo, int16_t zona) {
    RigaEvento r;
    r.CodPeriferica = 12;
    r.ServId = 1;
    r.NumSettore = 2;
    r.TipoEvento = tipo;
    r.NumZona = zona;
    r.oraEvento = "09:05";
    r.dataEvento = QDate(2024, 2, 3);
    r.OperatoreEvento = "0007";
    return r;
}

// Each test gets a freshly installed folder, its own log capture and an idle second connection.
// The blocca() and sblocca() pair may be used several times in one test, but righe() has to be
// called while the file is not locked, since it opens the file itself.
class EventiProva : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    // The rows of ekorb.mdb as "type/zone" texts, in table order.
    std::vector<std::string> righe() {
        Database db;
        // EXPECT is used here because ASSERT returns without a value, which does not compile in a
        // function that returns a vector.
        EXPECT_TRUE(db.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi ORDER BY rowid").ok());
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(QStringLiteral("%1/%2").arg(rs.intero("TipoEvento")).arg(rs.intero("NumZona")).toStdString());
        return r;
    }
    // A second workstation holding the file in an exclusive transaction.
    void blocca() {
        ASSERT_TRUE(altro.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(altro.esegui("BEGIN EXCLUSIVE").ok());
        // The row of type 99 is never committed: sblocca() rolls it back, so it must not show up
        // in a later righe().
        ASSERT_TRUE(altro.esegui("INSERT INTO eventi (TipoEvento, NumZona) VALUES (99, 0)").ok());
    }
    // Rolling back and then closing leaves altro ready to be opened again by the next blocca().
    void sblocca() { altro.annullaTransazione(); altro.chiudi(); }

    // Members are destroyed in reverse order, so the connection in altro goes before the folder
    // object that its file lives in.
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Database altro;
};

TEST_F(EventiProva, ARowIsStoredWithEveryField) {
    DatabaseEventi ev(dir.percorso(), 1);
    ASSERT_TRUE(ev.InitDbEventi().ok());
    RigaEvento r = Riga(12, 345);
    // The value differs from the fallback -5 given when the field is read back, so a column
    // without a value cannot pass for a stored one.
    r.Jolly = 102;
    ASSERT_TRUE(ev.RegistraRiga(r));
    ev.ChiudiDbEventi();

    Database db;
    ASSERT_TRUE(db.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi").ok());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.intero("CodPeriferica"), 12);
    EXPECT_EQ(rs.intero("ServId"), 1);
    EXPECT_EQ(rs.intero("NumSettore"), 2);
    EXPECT_EQ(rs.intero("TipoEvento"), 12);
    EXPECT_EQ(rs.intero("NumZona"), 345);
    EXPECT_EQ(rs.testo("oraEvento"), "09:05");
    EXPECT_EQ(rs.data("dataEvento"), QDate(2024, 2, 3));
    // Riga() sets neither this field nor EvAck: 1 and 0 are the values a new row gets when the
    // caller leaves them alone.
    EXPECT_EQ(rs.intero("stato"), 1);
    EXPECT_EQ(rs.intero("EvAck"), 0);
    EXPECT_EQ(rs.testo("OperatoreEvento"), "0007");
    EXPECT_EQ(rs.intero("Jolly", -5), 102);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(EventiProva, StartOpensByRoleAndNeverCreatesTheFile) {
    // With the file gone, the roles split in two: 0, 1 and 4 need it open at the start and fail,
    // while 2 and 3 start without opening it and notice its absence at the first write, which puts
    // the row in the queue.
    QFile::remove(dir.percorso("ekorb.mdb"));
    for (int16_t ruolo : {0, 1, 4}) {
        DatabaseEventi ev(dir.percorso(), ruolo);
        EXPECT_FALSE(ev.InitDbEventi().ok()) << ruolo;
    }
    for (int16_t ruolo : {2, 3}) {
        DatabaseEventi ev(dir.percorso(), ruolo);
        EXPECT_TRUE(ev.InitDbEventi().ok()) << ruolo;
        EXPECT_FALSE(ev.aperto());
        EXPECT_FALSE(ev.RegistraRiga(Riga(12, 1)));   // kept, not dropped
        EXPECT_EQ(ev.righeInAttesa(), 1);
    }
    EXPECT_FALSE(dir.esiste("ekorb.mdb"));
}

TEST_F(EventiProva, AtStartALockIsWaitedOutForAWhileAndOnlyOneThatLastsFailsTheStart) {
    // Released while the start waits: the opening after it works.
    blocca();
    DatabaseEventi ev(dir.percorso(), 0);
    QList<int> attese;
    // The callback runs after a failed opening and gets the number of that attempt. Releasing the
    // lock in call 3 makes the following opening succeed, so the list ends at 3.
    ev.impostaAttesaApertura([&](int tentativo) {
        attese << tentativo;
        if (tentativo == 3) sblocca();
    });
    EXPECT_TRUE(ev.InitDbEventi().ok());
    EXPECT_TRUE(ev.aperto());
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ(attese, (QList<int>{1, 2, 3}));
    ev.ChiudiDbEventi();

    // Held past the limit: the lock is the error the start reports.
    blocca();
    DatabaseEventi tenuto(dir.percorso(), 1);
    // Shortens just the opening limit to 150 ms and keeps the default exit limit. The lower bound
    // below proves that the start really waited; the upper one leaves room for a slow machine.
    tenuto.impostaLimiti(150, DatabaseEventi::LimiteUscitaMs);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(tenuto.InitDbEventi().numero, codici::RecordBloccato);
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(tenuto.aperto());
    sblocca();

    // A file that is not a database is no lock: no second attempt.
    QFile f(dir.percorso("ekorb.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the database with 4096 bytes that have no valid header. This works on the shared
    // file because sblocca() has already closed the second connection.
    f.write(QByteArray(4096, 'x'));
    f.close();
    DatabaseEventi rotto(dir.percorso(), 4);
    int tentativi = 0;
    rotto.impostaAttesaApertura([&](int) { ++tentativi; });
    EXPECT_EQ(rotto.InitDbEventi().numero, codici::DatabaseNonValido);
    EXPECT_EQ(tentativi, 0);
}

// A file that opens but cannot be written fails the start as a locked one does, at once: the
// engine takes the write lock of a read-only folder's file without a word, and only the first
// page written needs the journal.
TEST_F(EventiProva, AtStartAFileThatCannotBeWrittenFailsTheStartWithoutRetries) {
    ASSERT_TRUE(QDir(dir.percorso()).mkpath("dati"));
    const QString file = dir.percorso("dati/ekorb.mdb");
    ASSERT_TRUE(QFile::copy(dir.percorso("ekorb.mdb"), file));
    {
        // Stores one row before any restriction applies. The count of 1 at the end of the test
        // then shows that the failed starts neither lost it nor left anything behind.
        DatabaseEventi ev(dir.percorso("dati"), 1);
        ASSERT_TRUE(ev.InitDbEventi().ok());
        ASSERT_TRUE(ev.RegistraRiga(Riga(12, 1)));
    }
    // soloLettura is a path relative to the test folder, and null when the case leaves file modes
    // alone and simulates a full disk instead.
    struct Caso { const char* nome; const char* soloLettura; bool pieno; } casi[] = {
        {"read-only folder", "dati", false},
        {"read-only file", "dati/ekorb.mdb", false},
        {"full disk", nullptr, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Declared inside the loop so that its effect is limited to one case: the next case and
        // the start after the loop need a writable folder again.
        test::PermessiFile permessi;
        if (!permessi.efficaci()) {
            // GTEST_SKIP returns from the whole test, so the remaining cases and the final checks
            // are not run either.
            GTEST_SKIP() << "file modes do not stop this process";
        }
        if (c.soloLettura) {
            ASSERT_TRUE(permessi.soloLettura(dir.percorso(c.soloLettura)));
        }
        for (int16_t ruolo : {0, 1, 4}) {
            DatabaseEventi ev(dir.percorso("dati"), ruolo);
            int tentativi = 0;
            ev.impostaAttesaApertura([&](int) { ++tentativi; });
            Esito e;
            // The result goes to a variable outside the lambda, so the same call can be run
            // directly or handed to SenzaSpazio, and be checked in one place afterwards.
            auto avvia = [&] { e = ev.InitDbEventi(); };
            if (c.pieno) test::SenzaSpazio(avvia);
            else avvia();
            EXPECT_EQ(e.numero, codici::ErroreIO) << ruolo << " " << e.descrizione.toStdString();
            EXPECT_TRUE(e.descrizione.contains(file + " cannot be written")) << e.descrizione.toStdString();
            EXPECT_EQ(tentativi, 0);
            EXPECT_FALSE(ev.aperto());
        }
    }
    // Nothing was changed, and the file opens once it can be written.
    DatabaseEventi ev(dir.percorso("dati"), 1);
    EXPECT_TRUE(ev.InitDbEventi().ok());
    // A leftover journal would mean that a failed start had left a transaction half done.
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    Database db;
    ASSERT_TRUE(db.apri(file, Durata::CartellaDati).ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT count(*) AS n FROM eventi").ok());
    EXPECT_EQ(rs.intero("n"), 1);
}

// The file held by another workstation for a long while: the first row spends the retries of
// UpdateRecordset, every later row joins it at no cost, and each retry is one short attempt;
// once the file is free one retry stores them all, in order.
TEST_F(EventiProva, WhileRowsWaitANewRowOrARetryCostsAtMostOneShortAttempt) {
    DatabaseEventi ev(dir.percorso(), 1);
    ASSERT_TRUE(ev.InitDbEventi().ok());
    ASSERT_TRUE(ev.RegistraRiga(Riga(12, 1)));
    blocca();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(ev.RegistraRiga(Riga(12, 2)));
    const qint64 primo = t.elapsed();
    EXPECT_LT(primo, 250) << "20 attempts of a short wait each";
    constexpr int Altre = 50;
    t.restart();
    // Zones 3 to 52 join zone 2, which is already waiting. The 50 ms for all of them leave no room
    // for an attempt on the locked file per row.
    for (int z = 3; z < 3 + Altre; ++z) EXPECT_FALSE(ev.RegistraRiga(Riga(12, int16_t(z))));
    EXPECT_LT(t.elapsed(), 50) << Altre << " rows joined the queue";
    t.restart();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(ev.RiprovaRighe());
    EXPECT_LT(t.elapsed(), 100) << "10 retries";
    EXPECT_EQ(ev.righeInAttesa(), 1 + Altre);
    sblocca();

    EXPECT_TRUE(ev.RiprovaRighe());
    // Zone 1 was stored before the lock, so the table must hold 12/1 followed by the 51 queued
    // rows, 12/2 to 12/52.
    std::vector<std::string> attese{"12/1"};
    for (int z = 2; z < 3 + Altre; ++z) attese.push_back("12/" + std::to_string(z));
    EXPECT_EQ(righe(), attese);
    // One entry for the failed update, one when rows start waiting and one when they are written.
    EXPECT_EQ(log.conta("error UpdateRecordset"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("righe in attesa eventi"), 1);
    ASSERT_EQ(log.conta("righe scritte eventi"), 1);
    EXPECT_EQ(log.voci().back().numero, 1 + Altre);
    EXPECT_EQ(log.totale(), 3) << log.riassunto().toStdString();

    // More rows than one retry stores take one retry per batch, still in order.
    blocca();
    const int molte = DatabaseEventi::MaxRigheLotto + 10;
    for (int z = 0; z < molte; ++z) ev.RegistraRiga(Riga(13, int16_t(z)));
    sblocca();
    // The first retry stores MaxRigheLotto rows and still returns false, because 10 are left: true
    // means that the queue is empty, not merely that something was written.
    EXPECT_FALSE(ev.RiprovaRighe());
    EXPECT_EQ(ev.righeInAttesa(), 10);
    EXPECT_TRUE(ev.RiprovaRighe());
    const std::vector<std::string> tutte = righe();
    // The size must be asserted before the loop, which indexes past the rows of the first part.
    ASSERT_EQ(int(tutte.size()), int(attese.size()) + molte);
    for (int z = 0; z < molte; ++z) ASSERT_EQ(tutte[attese.size() + size_t(z)], "13/" + std::to_string(z));
}

TEST_F(EventiProva, RowsStillWaitingAtExitAreKeptAndTheNextStartStoresThemFirst) {
    const QString recupero = dir.percorso("ekorb-recupero-0102.mdb");
    {
        // The third argument, 102, ends up in the recovery file's name padded to four digits,
        // 0102, which keeps the files of different workstations apart in a shared folder.
        DatabaseEventi ev(dir.percorso(), 1, 102);
        ev.impostaLimiti(DatabaseEventi::LimiteAperturaMs, 100);
        EXPECT_EQ(ev.fileRecupero(), recupero);
        ASSERT_TRUE(ev.InitDbEventi().ok());
        ASSERT_TRUE(ev.RegistraRiga(Riga(12, 1)));
        blocca();
        for (int z = 2; z <= 4; ++z) ev.RegistraRiga(Riga(12, int16_t(z)));
        QElapsedTimer t;
        t.start();
        // The lock outlasts the 100 ms exit limit, so zones 2 to 4 go to the recovery file. The
        // result is true because the rows are kept somewhere, even though the events file did not
        // take them.
        EXPECT_TRUE(ev.SalvaRigheInUscita());
        EXPECT_GE(t.elapsed(), 100) << "the last attempt runs for its time";
        EXPECT_EQ(ev.righeInAttesa(), 0);
        ASSERT_EQ(log.conta("righe in recupero eventi: " + recupero), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.voci().back().numero, 3);
        EXPECT_TRUE(ev.SalvaRigheInUscita());   // nothing waits: nothing more happens
        EXPECT_EQ(log.conta("righe in recupero eventi: " + recupero), 1);
        sblocca();
    }
    // No temporary file may remain next to the finished recovery file.
    EXPECT_FALSE(dir.esiste("ekorb-recupero-0102.mdb.tmp"));
    EXPECT_EQ(test::RigheEventi(recupero, {"TipoEvento", "NumZona", "OperatoreEvento"}),
              (QStringList{"12 2 0007", "12 3 0007", "12 4 0007"}));
    EXPECT_EQ(righe(), (std::vector<std::string>{"12/1"}));

    // Another workstation's start leaves this one's file alone.
    DatabaseEventi altra(dir.percorso(), 1, 103);
    ASSERT_TRUE(altra.InitDbEventi().ok());
    EXPECT_TRUE(QFile::exists(recupero));
    altra.ChiudiDbEventi();

    // Empties the log so that the entry about the recovered rows is the first one, which the last
    // check reads with front().
    Log::istanza().svuota();
    DatabaseEventi dopo(dir.percorso(), 1, 102);
    ASSERT_TRUE(dopo.InitDbEventi().ok());
    EXPECT_FALSE(QFile::exists(recupero));
    // The new row must land after the three recovered ones, which shows that the start stored them
    // before accepting new rows.
    ASSERT_TRUE(dopo.RegistraRiga(Riga(14, 5)));
    EXPECT_EQ(righe(), (std::vector<std::string>{"12/1", "12/2", "12/3", "12/4", "14/5"}));
    ASSERT_EQ(log.conta("righe recuperate eventi: " + recupero), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.voci().front().numero, 3);
}

// A slave server opens the file per write, also for the rows of its recovery file: while the
// file is held they keep waiting, ahead of the new rows, also through a second exit.
TEST_F(EventiProva, RecoveredRowsThatCannotBeStoredAtStartStayAheadOfTheNewOnes) {
    const QString recupero = dir.percorso("ekorb-recupero-0203.mdb");
    // Each call stands for a new start of the same workstation, number 203 with role 2. The start
    // succeeds even while the file is locked, because this role does not open it then.
    auto slave = [&] {
        auto ev = std::make_unique<DatabaseEventi>(dir.percorso(), 2, 203);
        ev->impostaLimiti(DatabaseEventi::LimiteAperturaMs, 50);
        EXPECT_TRUE(ev->InitDbEventi().ok());
        return ev;
    };
    {
        auto ev = slave();
        ASSERT_TRUE(ev->RegistraRiga(Riga(38, 1)));
        blocca();
        ev->RegistraRiga(Riga(38, 2));
        EXPECT_TRUE(ev->SalvaRigheInUscita());
    }
    {
        auto ev = slave();   // still held
        EXPECT_TRUE(ev->recuperoInSospeso());
        // Row 3 has to queue behind recovered row 2. The second exit then writes both to the
        // recovery file, in that order.
        EXPECT_FALSE(ev->RegistraRiga(Riga(38, 3)));
        EXPECT_TRUE(ev->SalvaRigheInUscita());
    }
    EXPECT_EQ(test::RigheEventi(recupero, {"NumZona"}), (QStringList{"2", "3"}));
    auto ev = slave();
    EXPECT_FALSE(ev->RegistraRiga(Riga(38, 4)));
    EXPECT_FALSE(ev->RiprovaRighe());
    sblocca();
    // One retry stores recovered rows 2 and 3 and then the new row 4. The recovery file goes away
    // only now that its rows are in the events file.
    EXPECT_TRUE(ev->RiprovaRighe());
    EXPECT_FALSE(ev->recuperoInSospeso());
    EXPECT_FALSE(QFile::exists(recupero));
    EXPECT_EQ(righe(), (std::vector<std::string>{"38/1", "38/2", "38/3", "38/4"}));
    EXPECT_FALSE(ev->aperto()) << "the file stays free between writes";
    EXPECT_EQ(log.conta("righe recuperate eventi: " + recupero), 1) << log.riassunto().toStdString();
}

TEST_F(EventiProva, ADamagedRecoveryFileIsKeptAsideAndNothingElseIsLost) {
    // The object below is built without a third argument, which gives the number 0000 in the name.
    const QString recupero = dir.percorso("ekorb-recupero-0000.mdb");
    QFile f(recupero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    DatabaseEventi ev(dir.percorso(), 1);
    ev.impostaLimiti(DatabaseEventi::LimiteAperturaMs, 50);
    ASSERT_TRUE(ev.InitDbEventi().ok());
    EXPECT_FALSE(ev.recuperoInSospeso());
    EXPECT_TRUE(QFile::exists(recupero + ".danneggiato"));
    EXPECT_TRUE(log.riassunto().contains("is damaged")) << log.riassunto().toStdString();
    EXPECT_TRUE(ev.RegistraRiga(Riga(12, 1)));

    // Damaged again at exit: that one is kept aside too and the rows get a new file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database either");
    f.close();
    blocca();
    ev.RegistraRiga(Riga(12, 2));
    EXPECT_TRUE(ev.SalvaRigheInUscita());
    sblocca();
    // The first name is already taken, so the second damaged file gets a number and does not
    // overwrite the earlier one.
    EXPECT_TRUE(QFile::exists(recupero + ".danneggiato2"));
    EXPECT_EQ(test::RigheEventi(recupero, {"NumZona"}), QStringList{"2"});
}

TEST_F(EventiProva, RowsThatCanBeKeptNowhereAreLoggedOneByOne) {
    // A slave server whose data folder is gone.
    DatabaseEventi ev(dir.percorso("smontata"), 2);
    ev.impostaLimiti(DatabaseEventi::LimiteAperturaMs, 50);
    ASSERT_TRUE(ev.InitDbEventi().ok());
    RigaEvento r = Riga(38, 7);
    EXPECT_FALSE(ev.RegistraRiga(r));
    r.NumZona = 8;
    EXPECT_FALSE(ev.RegistraRiga(r));
    EXPECT_FALSE(ev.SalvaRigheInUscita());
    // The queue is emptied even though the result is false: the log entries are then all that is
    // left of the rows.
    EXPECT_EQ(ev.righeInAttesa(), 0);
    EXPECT_TRUE(log.riassunto().contains("2 rows lost")) << log.riassunto().toStdString();
    int perse = 0;
    for (const VoceLog& v : log.voci())
        if (v.testo.startsWith("riga persa eventi: ")) {
            ++perse;
            EXPECT_TRUE(v.testo.contains("TipoEvento=38")) << v.testo.toStdString();
            // Checks the order too: the first lost row must be zone 7 (6 + 1) and the second zone
            // 8 (6 + 2).
            EXPECT_TRUE(v.testo.contains(QStringLiteral("NumZona=%1").arg(6 + perse))) << v.testo.toStdString();
        }
    EXPECT_EQ(perse, 2);
}

TEST_F(EventiProva, SlaveRolesLeaveTheFileFreeBetweenWritesAndReopeningReplaces) {
    DatabaseEventi slave(dir.percorso(), 2);
    ASSERT_TRUE(slave.InitDbEventi().ok());
    ASSERT_TRUE(slave.RegistraRiga(Riga(38, 0)));
    EXPECT_FALSE(slave.aperto());
    Database altro2;
    ASSERT_TRUE(altro2.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
    EXPECT_TRUE(altro2.esegui("BEGIN EXCLUSIVE").ok());   // nobody else holds the file
    altro2.esegui("ROLLBACK");
    altro2.chiudi();

    DatabaseEventi server(dir.percorso(), 1);
    ASSERT_TRUE(server.InitDbEventi().ok());
    server.ChiudiDbEventi();                    // as an archive job does
    // The row is stored at once although the file was closed just before, so a caller need not
    // reopen it first.
    EXPECT_TRUE(server.RegistraRiga(Riga(12, 5)));
    EXPECT_TRUE(server.ApriDbEventi().ok());    // opening again replaces the open one
    EXPECT_TRUE(server.RegistraRiga(Riga(12, 6)));
    EXPECT_EQ(righe(), (std::vector<std::string>{"38/0", "12/5", "12/6"}));
}

// A column is padded with blanks on the right or cut to its width, and a width of zero or less
// gives an empty text. The gauge adds up its steps but stops at 100: 90 + 25 would be 115.
TEST(RigheStampa, ColumnsSeparatorsAndGauge) {
    EXPECT_EQ(FormattaColonna("abc", 5), "abc  ");
    EXPECT_EQ(FormattaColonna("abcdef", 3), "abc");
    EXPECT_EQ(FormattaColonna("abc", 0), "");
    EXPECT_EQ(FormattaColonna("abc", -2), "");
    QString r = "x";
    AddSeparatore(r, false, ';');
    AddSeparatore(r, true, ';');
    EXPECT_EQ(r, "x ;");
    Avanzamento a;
    a.AvanzaStato(90);
    a.AvanzaStato(25);
    EXPECT_EQ(a.valore(), 100);
}

} // namespace
} // namespace korb
