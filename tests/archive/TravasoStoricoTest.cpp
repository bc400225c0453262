// The history jobs on a data folder: the transfer of old events to storico.mdb and the new
// history archive, with a fixed clock; faults at every file write; a transfer killed at
// several moments in a child process.
#include "archive/DatabaseEventi.h"
#include "archive/LavoriArchivio.h"
#include "archive/ModuloArchivio.h"
#include "archive/OperazioniDb.h"
#include "archive/StoricoAutomatico.h"
#include "archive/TravasoStorico.h"
#include "base/Configurazione.h"
#include "base/StatoPostazione.h"
#include "platform/Database.h"
#include "platform/Orologio.h"
#include "platform/Recordset.h"
#include "tests/support/BloccoFile.h"
#include "tests/support/GuastiSqlite.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Runs the history jobs on real database files and checks which events end up in ekorb.mdb,
// storico.mdb and the dated archives. Archivio puts the jobs together over a folder that Installa
// has prepared, Righe writes recognisable events, and Letti and Giorni read them back. The main
// rule is that an event is present exactly once, whether the job succeeds, meets a locked file or
// a failed write, or is killed part way. The progress stub here only counts starts and ends, so
// that a test can see them balance.
class AvanzamentoFinto : public AvanzamentoLavoro {
public:
    void Inizia(const QString&) override { ++inizi; }
    void AvanzaStato(int) override {}
    void Termina() override { ++fini; }
    int inizi = 0, fini = 0;
};

// A data folder with the archive's empty databases (ekorb.mdb, storico.mdb), and the jobs on it.
struct Archivio {
    // The folder must already hold its databases when a job runs; the constructor installs none. A
    // test can therefore build a second Archivio on the same files, as a restarted program would.
    explicit Archivio(const QString& cartella, QDate oggi)
        : PercorsoDb(cartella), orologio(QDateTime(oggi, QTime(10, 0))), cfg(cartella), storico(cfg, orologio, stato),
          eventi(cartella, 1, 0), op(cartella), travaso({op, eventi, storico, avanzamento}) {
        // Sets the record directly, with no load of a stored schedule: daily transfer and monthly
        // creation. On 10 March 2024 the next transfer is then 11 March and the next creation 1
        // April.
        storico.Dati.PeriodoTrasferimento = 0;
        storico.Dati.PeriodoCreazione = 0;
        op.impostaAttesa(50);
    }
    static void Installa(const QString& cartella) {
        // The ASSERT leaves only this function: it marks the test as failed, but the caller goes
        // on.
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(cartella))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    // Members are constructed in this order, so storico finds its clock, configuration and state
    // ready, and travaso comes last because it is built from the four objects before it.
    QString PercorsoDb;
    OrologioFinto orologio;
    Configurazione cfg;
    StatoPostazione stato;
    StoricoAutomatico storico;
    DatabaseEventi eventi;
    OperazioniDb op;
    AvanzamentoFinto avanzamento;
    TravasoStorico travaso;
};

// Events whose every field differs from row to row, so that a row lost, doubled or damaged
// shows. Row i is dated `date[i]`.
void Righe(const QString& file, const QList<QDate>& date, int primo = 1) {
    // A connection of its own, closed on return, so it holds no lock when the job under test
    // starts.
    Database db;
    ASSERT_TRUE(db.apri(file, Durata::CartellaDati).ok()) << file.toStdString();
    // One transaction for the whole list; otherwise SQLite would commit each insert separately,
    // which is very slow for the 60000 rows of the kill test.
    ASSERT_TRUE(db.iniziaTransazione().ok());
    // Calls that add to the same test start at different numbers, such as 100 or 50, so that
    // CodPeriferica identifies a row across both files.
    int i = primo;
    for (const QDate& d : date) {
        // The fields derive from i with different divisors. Row 1 gets ServId 2, sector 1, type 2,
        // zone 1, time "01:01", operator "op1" and Jolly 7.
        ASSERT_TRUE(db.esegui("INSERT INTO eventi (CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, oraEvento, "
                              "dataEvento, stato, EvAck, OperatoreEvento, Jolly) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {i, 1 + i % 7, i % 9, 1 + i % 55, i % 146, QStringLiteral("%1:%2").arg(i % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')),
                               d, i % 3, i % 39, QStringLiteral("op%1").arg(i), i * 7})
                        .ok());
        ++i;
    }
    ASSERT_TRUE(db.confermaTransazione().ok());
}

// The rows of a file, each as its eleven fields joined; empty for a missing file.
QStringList Letti(const QString& file) {
    QStringList out;
    // Checked before opening, so that a missing file reads as no rows and is not created by the
    // look at it.
    if (!QFile::exists(file)) return out;
    Database db;
    Recordset rs;
    // A marker instead of an empty list, so a damaged file cannot pass for an empty one.
    if (!db.apri(file, Durata::CartellaDati).ok()) return {QStringLiteral("<unreadable>")};
    // Sorted by the row number given in Righe, not by insertion, so the expected lists do not
    // depend on the order in which a job copies rows.
    if (!rs.apriSnapshot(db, "SELECT CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, oraEvento, dataEvento, stato, "
                             "EvAck, OperatoreEvento, Jolly FROM eventi ORDER BY CodPeriferica")
             .ok())
        return {QStringLiteral("<unreadable>")};
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList c;
        for (int k = 0; k < 11; ++k) c << rs.testo(k);
        out << c.join('|');
    }
    return out;
}

// The dates of a file's rows, as "dd" of their day, in row order.
QStringList Giorni(const QString& file) {
    QStringList out;
    // Counting from 0, field 6 is dataEvento, and its last two characters are the day:
    // "2024-03-08" gives "08". The "<unreadable>" marker has no such field and would become an
    // empty string.
    for (const QString& r : Letti(file)) out << r.section('|', 6, 6).right(2);
    return out;
}

bool Integro(const QString& file) {
    Database db;
    Recordset rs;
    // SQLite's integrity_check answers with the single text "ok" when it finds no damage. The
    // chain stops at the first failure, so a file that cannot be opened counts as damaged.
    return db.apri(file, Durata::CartellaDati).ok() && rs.apriSnapshot(db, "PRAGMA integrity_check").ok() &&
           rs.testo(0) == QLatin1String("ok");
}

TEST(TravasoStorico, RunsWithAFixedClock) {
    const QDate oggi(2024, 3, 10);
    struct Caso {
        const char* nome;
        // Runs after the three standard rows are written and before the event database is opened.
        std::function<void(Archivio&)> prepara;
        bool crea;                 // a new archive now, else a transfer now
        bool risultato;
        QStringList ekorb, storico;   // the days left in each file
        QString archivio;          // a closed archive expected, with its days
        QStringList giorniArchivio;
    };
    const auto vuoto = [](Archivio&) {};
    // Leaves just today's event. The dates compare correctly as text because year, month and day
    // stand in that order.
    const auto soloOggi = [](Archivio& a) {
        Database db;
        ASSERT_TRUE(db.apri(a.op.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(db.esegui("DELETE FROM eventi WHERE dataEvento < '2024-03-10'").ok());
    };
    // Each case starts from events of 8, 9 and 10 March with the clock on the 10th. In the
    // appended case the older event is numbered 100, so "05" is listed after "08" and "09"
    // although its date is earlier.
    const Caso casi[] = {
        {"the days before today move, today stays", vuoto, false, true, {"10"}, {"08", "09"}, {}, {}},
        {"nothing old: nothing moves", soloOggi, false, false, {"10"}, {}, {}, {}},
        {"no history yet: made from the scratch copy",
         [](Archivio& a) { ASSERT_TRUE(QFile::remove(a.op.percorso(TravasoStorico::FileStorico))); }, false, true, {"10"},
         {"08", "09"}, {}, {}},
        {"a history with rows: appended", [](Archivio& a) { Righe(a.op.percorso("storico.mdb"), {QDate(2024, 1, 5)}, 100); },
         false, true, {"10"}, {"08", "09", "05"}, {}, {}},
        {"a damaged history: nothing moves",
         [](Archivio& a) {
             // Replaces the whole content with 4096 letters, which lack the header SQLite
             // requires, so the file exists but cannot be read as a database.
             QFile f(a.op.percorso("storico.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         false, false, {"08", "09", "10"}, {"<unreadable>"}, {}, {}},
        {"a new archive now: the history up to yesterday closed as the day before", vuoto, true, true, {"10"}, {}, "09032024.mdb",
         {"08", "09"}},
        {"a new archive with nothing old: none", soloOggi, true, false, {"10"}, {}, {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CartellaTemporanea dir;
        Archivio::Installa(dir.percorso());
        Archivio a(dir.percorso(), oggi);
        Righe(dir.percorso("ekorb.mdb"), {QDate(2024, 3, 8), QDate(2024, 3, 9), QDate(2024, 3, 10)});
        c.prepara(a);
        // The job starts with the event database open, as the check at the end expects to find it
        // again.
        ASSERT_TRUE(a.eventi.ApriDbEventi().ok());
        // Cleared so that a date found afterwards was set by the job. The transfer date is
        // expected in each case, including those where nothing moves or the history is damaged.
        a.storico.Dati.DataProssimoTrasferimento = {};
        a.storico.Dati.DataProssimaCreazione = {};
        if (c.crea) {
            a.travaso.CreaStoricoOra();
        } else {
            EXPECT_EQ(a.travaso.travasaeventi(oggi), c.risultato);
        }
        EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), c.ekorb);
        // The unreadable case compares the marker itself, because Giorni would reduce it to an
        // empty string.
        if (c.storico == QStringList{"<unreadable>"})
            EXPECT_EQ(Letti(dir.percorso("storico.mdb")), c.storico);
        else
            EXPECT_EQ(Giorni(dir.percorso("storico.mdb")), c.storico);
        if (!c.archivio.isEmpty()) EXPECT_EQ(Giorni(dir.percorso(c.archivio)), c.giorniArchivio);
        // The pattern needs at least eight characters before the extension. It matches
        // "09032024.mdb" and a name with a suffix, but not ekorb.mdb, storico.mdb or tmp.mdb.
        const QStringList archivi = QDir(dir.percorso()).entryList({"????????*.mdb"}, QDir::Files);
        EXPECT_EQ(archivi.size(), c.archivio.isEmpty() ? 0 : 1) << archivi.join(',').toStdString();
        // Neither the scratch copy nor its SQLite rollback journal may outlive the job, whatever
        // its result.
        EXPECT_FALSE(dir.esiste("tmp.mdb"));
        EXPECT_FALSE(dir.esiste("tmp.mdb-journal"));
        // Every transfer advances the next transfer date.
        EXPECT_EQ(a.storico.Dati.DataProssimoTrasferimento, QDate(2024, 3, 11));
        // Progress that was started must also be ended, on failed jobs too.
        EXPECT_EQ(a.avanzamento.inizi, a.avanzamento.fini);
        EXPECT_TRUE(a.eventi.aperto());   // open again after the job
    }
}

TEST(TravasoStorico, ALockedHistoryFailsTheJobAndLeavesBothFiles) {
    test::CartellaTemporanea dir;
    Archivio::Installa(dir.percorso());
    Archivio a(dir.percorso(), QDate(2024, 3, 10));
    Righe(dir.percorso("ekorb.mdb"), {QDate(2024, 3, 8), QDate(2024, 3, 10)});
    Righe(dir.percorso("storico.mdb"), {QDate(2024, 1, 5)}, 100);
    // Held for the whole transfer and released before the files are read, since the reading below
    // needs access to storico.mdb.
    test::BloccoFile blocco(dir.percorso("storico.mdb"));
    ASSERT_TRUE(blocco.preso());
    EXPECT_FALSE(a.travaso.travasaeventi(QDate(2024, 3, 10)));
    blocco.rilascia();
    // The event of 8 March stays where it was: a row may leave ekorb.mdb only if the history has
    // received it.
    EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), (QStringList{"08", "10"}));
    EXPECT_EQ(Giorni(dir.percorso("storico.mdb")), QStringList{"05"});
}

TEST(TravasoStorico, NewYearsDayClosesTheYearAndASecondArchiveThatDayKeepsTheFirst) {
    test::CartellaTemporanea dir;
    Archivio::Installa(dir.percorso());
    Archivio a(dir.percorso(), QDate(2002, 1, 1));
    Righe(dir.percorso("ekorb.mdb"), {QDate(2001, 12, 30), QDate(2001, 12, 31), QDate(2002, 1, 1)});
    // Transfer and closing in one request: the events of 30 and 31 December pass through
    // storico.mdb into an archive named after 31 December 2001, and an empty history takes its
    // place.
    a.travaso.CreaStoricoOra();
    EXPECT_EQ(Giorni(dir.percorso("31122001.mdb")), (QStringList{"30", "31"}));
    EXPECT_TRUE(Letti(dir.percorso("storico.mdb")).isEmpty());
    EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), QStringList{"01"});
    // Monthly creation counted from 1 January 2002.
    EXPECT_EQ(a.storico.Dati.DataProssimaCreazione, QDate(2002, 2, 1));

    // A late event of the old year, and the operator asks again.
    Righe(dir.percorso("ekorb.mdb"), {QDate(2001, 12, 31)}, 50);
    // The date, and so the archive's name, is the same as before. The name is already taken, so
    // the second archive gets the suffix "-2" and the first keeps its two events.
    a.travaso.CreaStoricoOra();
    EXPECT_EQ(Giorni(dir.percorso("31122001.mdb")), (QStringList{"30", "31"}));
    EXPECT_EQ(Giorni(dir.percorso("31122001-2.mdb")), QStringList{"31"});
    EXPECT_TRUE(Letti(dir.percorso("storico.mdb")).isEmpty());

    // Without a history there is nothing to close: no archive, the date still advances.
    ASSERT_TRUE(QFile::remove(dir.percorso("storico.mdb")));
    // Cleared so that the final check can tell a newly set date from the one left by the earlier
    // calls.
    a.storico.Dati.DataProssimaCreazione = {};
    EXPECT_FALSE(a.travaso.CreaNuovoStorico(QDate(2002, 1, 1)));
    // Still the two archives made above.
    EXPECT_EQ(QDir(dir.percorso()).entryList({"????????*.mdb"}, QDir::Files).size(), 2);
    EXPECT_EQ(a.storico.Dati.DataProssimaCreazione, QDate(2002, 2, 1));
}

TEST(TravasoStorico, TheAutomaticCheckFollowsTheSchedule) {
    test::CartellaTemporanea dir;
    Archivio::Installa(dir.percorso());
    Archivio a(dir.percorso(), QDate(2024, 3, 10));
    Righe(dir.percorso("ekorb.mdb"), {QDate(2024, 2, 28), QDate(2024, 3, 5), QDate(2024, 3, 10)});
    DatiStorico& d = a.storico.Dati;
    // The transfer date of 9 March has already passed, so the switch alone is what holds the job
    // back.
    d.Automatico = false;
    d.DataProssimoTrasferimento = QDate(2024, 3, 9);
    a.travaso.ControllaArchivioAuto();
    EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")).size(), 3);   // off: nothing
    d.Automatico = true;
    // Due since 1 March, so the closing covers the days before that date and not those before
    // today. The archive is named after 29 February, the leap day, and the event of 5 March is
    // left out.
    d.DataProssimaCreazione = QDate(2024, 3, 1);
    a.travaso.ControllaArchivioAuto();   // the creation is due: February moves and closes
    EXPECT_EQ(Giorni(dir.percorso("29022024.mdb")), QStringList{"28"});
    EXPECT_TRUE(Letti(dir.percorso("storico.mdb")).isEmpty());
    // Counted from the clock's 10 March and not from the missed 1 March.
    EXPECT_EQ(d.DataProssimaCreazione, QDate(2024, 4, 1));
    a.travaso.ControllaArchivioAuto();   // then the transfer, up to the day before its date
    // This call moves nothing: the event of 5 March is still here, and the transfer date checked
    // below is 11 March, later than the clock's day.
    EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), (QStringList{"05", "10"}));
    EXPECT_EQ(Giorni(dir.percorso("storico.mdb")), QStringList{});
    EXPECT_EQ(d.DataProssimoTrasferimento, QDate(2024, 3, 11));
    // A date equal to today is already due. The days before 10 March move, so "05" goes to the
    // history and "10" stays.
    d.DataProssimoTrasferimento = QDate(2024, 3, 10);
    a.travaso.ControllaArchivioAuto();
    EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), QStringList{"10"});
    EXPECT_EQ(Giorni(dir.percorso("storico.mdb")), QStringList{"05"});
}

// Every fixture event, once in one file or the other, all fields intact.
void OgniEventoUnaVolta(const QString& cartella, const QStringList& attesi) {
    // Joins the rows of both files because an event may rightly be in either. After sorting, a
    // lost row makes the list shorter, a doubled one makes it longer and a damaged one differs, so
    // one comparison finds all three. The expected list must be sorted too.
    QStringList tutti = Letti(cartella + "/ekorb.mdb") + Letti(cartella + "/storico.mdb");
    tutti.sort();
    EXPECT_EQ(tutti, attesi);
}

TEST(TravasoStorico, AFaultAtAnyWriteLosesAndDoublesNothing) {
    const QList<QDate> date = {QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 9), QDate(2024, 3, 10)};
    for (bool storicoConRighe : {false, true}) {
        for (const char* file : {"ekorb.mdb", "storico.mdb", "tmp.mdb"}) {
            // Counts the runs in which the fault was reached, to show that the test exercised the
            // file at all. For tmp.mdb with a filled history the limit below is -1, so zero is
            // accepted there.
            int guasti = 0;
            // Fails the first write, then the second, and so on, each time in a new folder. The
            // loop ends at the first n beyond the job's last write to that file, where the fault
            // no longer fires, or once n passes 200.
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << file << " write " << n << (storicoConRighe ? ", history with rows" : ""));
                test::CartellaTemporanea dir;
                Archivio::Installa(dir.percorso());
                Righe(dir.percorso("ekorb.mdb"), date);
                if (storicoConRighe) Righe(dir.percorso("storico.mdb"), {QDate(2024, 1, 1)}, 100);
                // Taken before the job runs, as the reference for both the faulty run and the one
                // after it.
                QStringList attesi = Letti(dir.percorso("ekorb.mdb")) + Letti(dir.percorso("storico.mdb"));
                attesi.sort();
                bool scattato = false;
                {
                    // The block closes the job's connections and ends the fault injection before
                    // the files are examined.
                    Archivio a(dir.percorso(), QDate(2024, 3, 10));
                    // Inside this block the name means the fault injector and hides the counter
                    // declared outside; after the closing brace it is the counter again.
                    test::GuastiSqlite guasti;
                    guasti.guastaScrittura(QString::fromLatin1(file), n, EIO);
                    // The result is ignored because either is allowed: what matters is where the
                    // events are afterwards.
                    a.travaso.travasaeventi(QDate(2024, 3, 10));
                    scattato = guasti.scattato();
                }
                OgniEventoUnaVolta(dir.percorso(), attesi);
                EXPECT_TRUE(Integro(dir.percorso("ekorb.mdb")));
                EXPECT_FALSE(dir.esiste("tmp.mdb"));
                // Once past the job's last write to the file, the next run completes.
                Archivio a(dir.percorso(), QDate(2024, 3, 10));
                // A second transfer without faults on the same files must finish the work,
                // whatever the first one left: in ekorb.mdb just the event of 10 March remains.
                a.travaso.travasaeventi(QDate(2024, 3, 10));
                OgniEventoUnaVolta(dir.percorso(), attesi);
                EXPECT_EQ(Giorni(dir.percorso("ekorb.mdb")), QStringList{"10"});
                if (!scattato || n > 200) break;
                ++guasti;
            }
            // The job writes every file it uses (the scratch copy only to make a history).
            EXPECT_GT(guasti, (std::string(file) == "tmp.mdb" && storicoConRighe) ? -1 : 0) << file;
        }
    }
}

// The child: `KORB_TRAVASO_FIGLIO` names a data folder; the transfer runs on it until done.
const int Figlio = [] {
    // This initialiser runs before main. In the ordinary test program the variable is absent and
    // it returns at once; in the child the transfer runs here and no test is ever started.
    const char* cartella = std::getenv("KORB_TRAVASO_FIGLIO");
    if (!cartella) return 0;
    // QCoreApplication keeps references to argc and argv, so they are locals that live until the
    // process ends.
    int argc = 1;
    char nome[] = "figlio";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    Archivio a(QString::fromLocal8Bit(cartella), QDate(2024, 3, 10));
    a.travaso.travasaeventi(QDate(2024, 3, 10));
    // Ends the process without running destructors or main. A finished transfer must therefore be
    // complete on disk by the time travasaeventi returns.
    std::_Exit(0);
}();

TEST(TravasoStorico, KilledAtAnyMomentTheFilesHoldEveryEventOnceAndTheNextTransferCompletes) {
    // Built once and copied for each delay, which avoids writing 60000 rows six times.
    test::CartellaTemporanea modello;
    Archivio::Installa(modello.percorso());
    QList<QDate> date;
    // Every tenth event is dated today, 6000 in all, and the other 54000 fall on 1 to 9 March; row
    // index 12 gives 1 + 3, the 4th. The volume makes the job long enough to be interrupted.
    for (int i = 0; i < 60000; ++i) date << (i % 10 == 0 ? QDate(2024, 3, 10) : QDate(2024, 3, 1 + i % 9));
    Righe(modello.percorso("ekorb.mdb"), date);
    // Numbered from 100000, beyond the 60000 events, so no row number is repeated.
    Righe(modello.percorso("storico.mdb"), {QDate(2024, 1, 1)}, 100000);
    QStringList attesi = Letti(modello.percorso("ekorb.mdb")) + Letti(modello.percorso("storico.mdb"));
    attesi.sort();

    // The stage a delay hits depends on the machine's speed: the child may still be starting or
    // may have finished. The checks below therefore hold for any moment.
    for (int attesa : {5, 30, 80, 150, 300, 600}) {
        SCOPED_TRACE(testing::Message() << "killed after " << attesa << " ms");
        test::CartellaTemporanea dir;
        for (const char* f : {"ekorb.mdb", "storico.mdb"})
            ASSERT_TRUE(QFile::copy(modello.percorso(f), dir.percorso(f)));
        QProcess figlio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits the environment and also receives the folder, which is what makes it
        // act as the transfer process.
        env.insert("KORB_TRAVASO_FIGLIO", dir.percorso());
        figlio.setProcessEnvironment(env);
        // Starts this same program. The filter excludes every test, as a second guard should the
        // child ever reach main.
        figlio.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=-*"});
        ASSERT_TRUE(figlio.waitForStarted(5000));
        QThread::msleep(attesa);
        figlio.kill();   // SIGKILL
        // Waits until the process is gone, so that the system has released its file locks before
        // the databases are opened here.
        figlio.waitForFinished(5000);

        // When SQLite opens and reads a file whose writer was killed, it first undoes the
        // unfinished transaction. The check therefore sees the state the next start of the program
        // would see.
        for (const char* f : {"ekorb.mdb", "storico.mdb"}) EXPECT_TRUE(Integro(dir.percorso(f))) << f;
        OgniEventoUnaVolta(dir.percorso(), attesi);
        Archivio a(dir.percorso(), QDate(2024, 3, 10));
        // Nothing is repaired by hand in between: the transfer itself must cope with what the
        // killed one left, a scratch copy included.
        a.travaso.travasaeventi(QDate(2024, 3, 10));
        OgniEventoUnaVolta(dir.percorso(), attesi);
        // Just today's events remain, 60000 / 10; the others are in the history along with its
        // original row.
        EXPECT_EQ(Letti(dir.percorso("ekorb.mdb")).size(), 6000);
        EXPECT_FALSE(dir.esiste("tmp.mdb"));
    }
}

} // namespace
} // namespace korb
