// The archive jobs' file operations on event databases that other connections hold open.
#include "archive/DatabaseEventi.h"
#include "archive/ModuloArchivio.h"
#include "archive/OperazioniDb.h"
#include "platform/Recordset.h"
#include "tests/support/DatiProva.h"
#include "tests/support/GuastiSqlite.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/PermessiFile.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include <sys/stat.h>

namespace korb {
namespace {

ino_t Inode(const QString& file) {
    struct stat s {};
    return ::stat(QFile::encodeName(file).constData(), &s) == 0 ? s.st_ino : 0;
}

// A folder with an empty ekorb.mdb, and what the tests do to the event files in it.
struct Cartella {
    Cartella() {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(dir.percorso()))
            EXPECT_TRUE(esito.ok()) << file.toStdString();
        op.impostaAttesa(50);
    }
    QString percorso(const QString& nome) const { return dir.percorso(nome); }
    bool esiste(const QString& nome) const { return dir.esiste(nome); }
    // A new file of the events layout, in place of one the installation wrote (storico.mdb).
    void crea(const QString& nome) {
        QFile::remove(percorso(nome));
        ASSERT_TRUE(creaDatabase(percorso(nome), DatabaseEventi::schema(), Durata::CartellaDati).ok());
    }
    // Rows of `file` with these dates ("" for none) and zones primaZona, primaZona + 1, ...
    void righe(const QString& file, const QStringList& date, int primaZona = 1) {
        Database db;
        ASSERT_TRUE(db.apri(percorso(file), Durata::CartellaDati).ok()) << file.toStdString();
        ASSERT_TRUE(db.iniziaTransazione().ok());
        int zona = primaZona;
        for (const QString& d : date)
            ASSERT_TRUE(db.esegui("INSERT INTO eventi (TipoEvento, NumZona, dataEvento) VALUES (12, ?, ?)",
                                  {zona++, d.isEmpty() ? QVariant() : QVariant(d)})
                            .ok());
        ASSERT_TRUE(db.confermaTransazione().ok());
    }
    void molteRighe(const QString& file, int n) { righe(file, QStringList(n, "2024-03-01")); }
    // The rows of `file` in table order as "zone/date".
    QStringList letto(const QString& file) const {
        return test::RigheEventi(percorso(file), {"NumZona", "coalesce(dataEvento, '-')"}, {}, QLatin1Char('/'));
    }
    QStringList zone(const QString& file) const { return test::RigheEventi(percorso(file), {"NumZona"}); }
    QString integrita(const QString& file) const {
        QString r;
        test::InterrogaFile(percorso(file), "PRAGMA integrity_check", [&](QSqlQuery& q) {
            if (q.next()) r = q.value(0).toString();
        });
        return r;
    }

    test::CartellaTemporanea dir;
    OperazioniDb op{dir.percorso()};
};

class Operazioni : public ::testing::Test, public Cartella {
protected:
    test::CatturaLog log;
};

// Another workstation writes the events file in transactions of ten rows while it is copied
// again and again: every copy is a sound database holding whole transactions only, and the
// writer goes on meanwhile.
TEST_F(Operazioni, ACopyWhileAnotherConnectionWritesIsConsistent) {
    std::atomic<bool> fine{false};
    std::atomic<int> lotti{0};
    std::atomic<bool> erroreScrittore{false};
    const QString file = percorso("ekorb.mdb");
    std::thread scrittore([&] {
        const QString nome = "scrittore";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nome);
            db.setDatabaseName(file);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            if (!db.open()) erroreScrittore = true;
            QSqlQuery q(db);
            for (int lotto = 1; !fine && !erroreScrittore; ++lotto) {
                bool ok = q.exec("BEGIN IMMEDIATE");
                for (int i = 0; i < 10 && ok; ++i) {
                    ok = q.prepare("INSERT INTO eventi (TipoEvento, NumZona, dataEvento) VALUES (12, ?, '2024-03-01')");
                    q.addBindValue(lotto);
                    ok = ok && q.exec();
                }
                ok = ok && q.exec("COMMIT");
                if (!ok) erroreScrittore = true;
                else lotti = lotto;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));   // as rows arrive, not in one burst
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    struct Fine {
        std::atomic<bool>& fine;
        std::thread& t;
        ~Fine() {
            fine = true;
            t.join();
        }
    } attendi{fine, scrittore};
    op.impostaAttesa(OperazioniDb::AttesaBloccoMs);
    ASSERT_TRUE(test::aspetta([&] { return lotti >= 5 || erroreScrittore; }, 10000));
    for (int copia = 0; copia < 5; ++copia) {
        SCOPED_TRACE(copia);
        const int prima = lotti;
        ASSERT_TRUE(op.CopiaDb("ekorb.mdb", "tmp.mdb")) << log.riassunto().toStdString();
        EXPECT_EQ(integrita("tmp.mdb"), "ok");
        const QStringList z = zone("tmp.mdb");
        EXPECT_GE(z.size(), prima * 10);
        EXPECT_EQ(z.size() % 10, 0);
        // Each transaction whole: every batch number ten times.
        QStringList incomplete;
        test::InterrogaFile(dir.percorso("tmp.mdb"), "SELECT NumZona FROM eventi GROUP BY NumZona HAVING count(*) <> 10",
                            [&](QSqlQuery& q) {
                                while (q.next()) incomplete << q.value(0).toString();
                            });
        EXPECT_TRUE(incomplete.isEmpty()) << incomplete.join(' ').toStdString();
    }
    const int dopoCopie = lotti;
    ASSERT_TRUE(test::aspetta([&] { return lotti > dopoCopie + 2 || erroreScrittore; }, 10000));
    EXPECT_FALSE(erroreScrittore);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// A target that another connection holds open keeps its file (same inode) and gets the
// source's rows, which that connection reads at its next statement.
TEST_F(Operazioni, ACopyOverATargetHeldOpenReplacesItsContentInPlace) {
    righe("ekorb.mdb", {"2024-03-01", "2024-03-02", "2024-03-03"});
    crea("storico.mdb");
    righe("storico.mdb", {"2023-01-01", "2023-01-02"}, 50);
    const ino_t inode = Inode(percorso("storico.mdb"));
    Database altro;
    ASSERT_TRUE(altro.apri(percorso("storico.mdb"), Durata::CartellaDati).ok());
    const auto conta = [&] {
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(altro, "SELECT group_concat(NumZona, ' ') AS z FROM eventi").ok());
        return rs.testo("z");
    };
    ASSERT_EQ(conta(), "50 51");

    ASSERT_TRUE(op.CopiaDb("ekorb.mdb", "storico.mdb")) << log.riassunto().toStdString();
    EXPECT_EQ(conta(), "1 2 3");
    EXPECT_EQ(Inode(percorso("storico.mdb")), inode);
    EXPECT_EQ(integrita("storico.mdb"), "ok");
    // The copy of a missing target is a new file.
    ASSERT_TRUE(op.CopiaDb("ekorb.mdb", "tmp.mdb"));
    EXPECT_EQ(zone("tmp.mdb"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// Each failure gives its log text and false, and leaves the target as it was: an existing
// target keeps its rows, a missing one is not created.
TEST(OperazioniDb, AFailedCopyLogsItsTextAndLeavesTheTargetAsItWas) {
    test::GuastiSqlite guasti;
    Database lettore;
    struct Caso {
        const char* nome;
        bool bersaglioEsiste;
        std::function<QString(Cartella&)> prepara;   // the source's name
        int32_t numero;
        QString testo;
    } casi[] = {
        {"missing source", true, [](Cartella&) { return QString("manca.mdb"); }, 76, "Path not found !"},
        {"source truncated", true,
         [](Cartella& t) {
             t.crea("rotto.mdb");
             t.molteRighe("rotto.mdb", 3000);
             QFile f(t.percorso("rotto.mdb"));
             EXPECT_TRUE(f.resize(f.size() / 2));
             return QString("rotto.mdb");
         },
         3343, "Error copying database : 3343"},
        {"source not a database", false,
         [](Cartella& t) {
             QFile f(t.percorso("testo.mdb"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
             return QString("testo.mdb");
         },
         3343, "Error copying database : 3343"},
        {"write error on the disk", true,
         [&](Cartella&) {
             guasti.guastaScrittura("/storico.mdb", 3, EIO);
             return QString("ekorb.mdb");
         },
         57, "Device I/O error !"},
        {"disk full", true,
         [&](Cartella&) {
             guasti.guastaScrittura("/storico.mdb", 3, ENOSPC);
             return QString("ekorb.mdb");
         },
         61, "Disk full !"},
        {"write error on a new target", false,
         [&](Cartella&) {
             guasti.guastaScrittura("/storico.mdb", 3, EIO);
             return QString("ekorb.mdb");
         },
         57, "Device I/O error !"},
        {"target read by another connection", true,
         [&](Cartella& t) {
             EXPECT_TRUE(lettore.apri(t.percorso("storico.mdb"), Durata::CartellaDati).ok());
             EXPECT_TRUE(lettore.esegui("BEGIN").ok());
             Recordset rs;   // the read lock is held until the transaction ends
             EXPECT_TRUE(rs.apriSnapshot(lettore, "SELECT count(*) AS n FROM eventi").ok());
             return QString("ekorb.mdb");
         },
         70, "Write protected disk or locked file !"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Cartella t;
        t.molteRighe("ekorb.mdb", 2000);
        if (c.bersaglioEsiste) {
            t.crea("storico.mdb");
            t.righe("storico.mdb", {"2023-01-01", "2023-01-02"}, 50);
        } else {
            QFile::remove(t.percorso("storico.mdb"));   // the installation's empty one
        }
        const QString sorgente = c.prepara(t);
        test::CatturaLog log;

        EXPECT_FALSE(t.op.CopiaDb(sorgente, "storico.mdb"));
        lettore.chiudi();
        EXPECT_EQ(guasti.scattato(), QString(c.nome).contains("disk") || QString(c.nome).contains("write error"));
        guasti.guastaScrittura({}, 0, 0);
        ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.voci().front().numero, c.numero);
        EXPECT_EQ(log.voci().front().testo, c.testo);
        EXPECT_EQ(t.op.UltimoErrore(), c.testo);
        if (c.bersaglioEsiste) {
            EXPECT_EQ(t.letto("storico.mdb"), (QStringList{"50/2023-01-01", "51/2023-01-02"}));
            EXPECT_EQ(t.integrita("storico.mdb"), "ok");
        } else {
            EXPECT_FALSE(t.esiste("storico.mdb"));
            EXPECT_FALSE(t.esiste("storico.mdb-journal"));
        }
    }
}

// A folder that may not be written: no new target, and an existing one keeps its rows.
TEST_F(Operazioni, ACopyIntoAReadOnlyFolderFailsAndChangesNothing) {
    molteRighe("ekorb.mdb", 10);
    crea("storico.mdb");
    righe("storico.mdb", {"2023-01-01"}, 50);
    ASSERT_TRUE(QFile::setPermissions(dir.percorso(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        test::PermessiFile permessi;
        ASSERT_TRUE(permessi.inVigore());
        for (const char* bersaglio : {"nuovo.mdb", "storico.mdb"}) {
            SCOPED_TRACE(bersaglio);
            test::CatturaLog l;
            EXPECT_FALSE(op.CopiaDb("ekorb.mdb", bersaglio));
            ASSERT_EQ(l.totale(), 1) << l.riassunto().toStdString();
            EXPECT_EQ(l.voci().front().numero, 70);
            EXPECT_EQ(l.voci().front().testo, "Write protected disk or locked file !");
        }
        EXPECT_FALSE(dir.esiste("nuovo.mdb"));
    }
    ASSERT_TRUE(QFile::setPermissions(dir.percorso(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(letto("storico.mdb"), QStringList{"50/2023-01-01"});
}

// The three deletions of the archive jobs, on rows dated before, on and after the last day
// moved (L = 9 March) and one without a date: the scratch copy keeps what moves, the events
// database keeps the rest, so each row is in exactly one of the two.
TEST_F(Operazioni, TheJobsDeletionsSplitTheRowsAtTheCutOff) {
    const QDate L(2024, 3, 9);
    const QStringList fixture{"2024-03-08", "2024-03-09", "2024-03-10", "2024-03-11", ""};
    const struct {
        const char* nome;
        CondizioneEventi condizione;
        QStringList restano;
    } casi[] = {
        {"scratch copy: after L", CondizioneEventi::DopoIl(L), {"1/2024-03-08", "2/2024-03-09"}},
        {"events database: up to L", CondizioneEventi::FinoAl(L), {"3/2024-03-10", "4/2024-03-11", "5/-"}},
        {"history at a new archive: all", CondizioneEventi::Tutti(), {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(percorso("tmp.mdb"));
        crea("tmp.mdb");
        righe("tmp.mdb", fixture);
        EXPECT_TRUE(op.DelEventiDbs("tmp.mdb", c.condizione));
        EXPECT_EQ(letto("tmp.mdb"), c.restano);
    }
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// An empty table gets no statement at all: on a file that may not be written, deleting from
// the empty table succeeds, and only a table with rows fails, logged with the file's name.
// A file without the table fails and is not given one.
TEST_F(Operazioni, DeletingFromAnEmptyTableExecutesNothing) {
    crea("vuoto.mdb");
    crea("pieno.mdb");
    righe("pieno.mdb", {"2024-03-01"});
    ASSERT_TRUE(creaDatabase(percorso("altro.mdb"), Schema{}, Durata::CartellaDati).ok());
    for (const char* f : {"vuoto.mdb", "pieno.mdb"}) ASSERT_TRUE(QFile::setPermissions(percorso(f), QFileDevice::ReadOwner));
    test::PermessiFile permessi;
    ASSERT_TRUE(permessi.inVigore());
    EXPECT_TRUE(op.DelEventiDbs("vuoto.mdb", CondizioneEventi::Tutti()));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();

    for (const char* f : {"pieno.mdb", "altro.mdb", "manca.mdb"}) {
        SCOPED_TRACE(f);
        test::CatturaLog l;
        EXPECT_FALSE(op.DelEventiDbs(f, CondizioneEventi::Tutti()));
        ASSERT_EQ(l.totale(), 1) << l.riassunto().toStdString();
        EXPECT_EQ(l.voci().front().testo, QString("error DelEventiDbs ") + f);
    }
    EXPECT_FALSE(dir.esiste("manca.mdb"));
    Database db;
    ASSERT_TRUE(db.apri(percorso("altro.mdb"), Durata::CartellaDati).ok());
    EXPECT_TRUE(db.colonne("eventi").isEmpty());
}

// Compaction in place: the file shrinks and keeps its inode; with a reader holding the file it
// fails, logged, and the file is as it was. No other file ever appears in the folder.
TEST_F(Operazioni, CompactionIsInPlaceAndAReaderMakesItFailHarmlessly) {
    molteRighe("ekorb.mdb", 5000);
    {
        Database db;
        ASSERT_TRUE(db.apri(percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(db.esegui("DELETE FROM eventi WHERE NumZona > 10").ok());
    }
    const QString file = percorso("ekorb.mdb");
    const ino_t inode = Inode(file);
    const qint64 prima = QFileInfo(file).size();
    const QStringList cartella = QDir(dir.percorso()).entryList(QDir::Files);

    Database lettore;
    ASSERT_TRUE(lettore.apri(file, Durata::CartellaDati).ok());
    ASSERT_TRUE(lettore.esegui("BEGIN").ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(lettore, "SELECT count(*) AS n FROM eventi").ok());
    EXPECT_FALSE(op.CompattaDb("ekorb.mdb"));
    ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.voci().front().testo, QString("Error compacting DataBase ! : %1").arg(codici::RecordBloccato));
    EXPECT_EQ(QFileInfo(file).size(), prima);
    EXPECT_EQ(Inode(file), inode);
    lettore.chiudi();
    EXPECT_EQ(zone("ekorb.mdb").size(), 10);

    EXPECT_TRUE(op.CompattaDb("ekorb.mdb"));
    EXPECT_LT(QFileInfo(file).size(), prima / 4);
    EXPECT_EQ(Inode(file), inode);
    EXPECT_EQ(zone("ekorb.mdb").size(), 10);
    EXPECT_EQ(integrita("ekorb.mdb"), "ok");
    EXPECT_EQ(QDir(dir.percorso()).entryList(QDir::Files), cartella);
}

TEST(NomeArchivioChiuso, TheFirstFreeNameOfTheDayInAnyCase) {
    test::CartellaTemporanea dir;
    const QDate giorno(2001, 12, 31);
    EXPECT_EQ(NomeArchivioChiuso(dir.percorso(), giorno), "31122001.mdb");
    QFile(dir.percorso("31122001.MDB")).open(QIODevice::WriteOnly);
    EXPECT_EQ(NomeArchivioChiuso(dir.percorso(), giorno), "31122001-2.mdb");
    QFile(dir.percorso("31122001-2.mdb")).open(QIODevice::WriteOnly);
    EXPECT_EQ(NomeArchivioChiuso(dir.percorso(), giorno), "31122001-3.mdb");
    EXPECT_EQ(NomeArchivioChiuso(dir.percorso(), QDate(2002, 1, 1)), "01012002.mdb");
}

} // namespace
} // namespace korb
