// The event engine's hot paths: an event string built and queued, and the archive row of an
// event stored with the durability of the data folder (rollback journal, synchronous=FULL),
// side by side with a plain SQLite insert-and-commit loop of the same rows on the same disk.
#include "bench/ServerBanco.h"

#include "app/Installazione.h"
#include "archive/DatabaseEventi.h"
#include "events/FlagChiavi.h"
#include "events/RegistroEventi.h"
#include "events/StringaEvento.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace korb;

const QByteArray kOra("10:1502032024");

// One line with a panel without sectors (key 1), in a folder on the working directory's disk.
struct Centrale : bench::ServerBanco {
    Centrale() : ServerBanco("bench_eventi") {
        linea(TipoLinea::PAL, {1});
        Periferica P;
        P.ServId = 1;
        P.CodPeriferica = 12;
        chiavi.NewKey(1, 1, 0, P);
        InstallaDatabase(dir.path());
    }
};

void BM_CodaEventi_NuovoEvento(benchmark::State& state) {
    CodaEventi coda;
    for (auto _ : state) {
        coda.NuovoEvento(kOra, 123, 12, 10345, 0);
        benchmark::DoNotOptimize(coda.Pesca());
    }
}
BENCHMARK(BM_CodaEventi_NuovoEvento);

// A zone alarm through the key flags: every call queues one "N" 12 string.
void BM_FlagChiavi_SetEvento12(benchmark::State& state) {
    Centrale c;
    CodaEventi coda;
    bench::MotoreEventi motore(c);
    FlagChiavi flag(c.chiavi, c.stati, coda, motore.notifiche, motore.listeEventi);
    for (auto _ : state) {
        flag.SetEvento12(kOra, 1, 7);
        benchmark::DoNotOptimize(coda.Pesca());
    }
}
BENCHMARK(BM_FlagChiavi_SetEvento12);

// The journal mode and synchronous level of a connection, for the label.
QString durata(const QString& connessione) {
    QSqlQuery q(QSqlDatabase::database(connessione));
    QString s;
    if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()) s += QStringLiteral("journal_mode=") + q.value(0).toString();
    if (q.exec(QStringLiteral("PRAGMA synchronous")) && q.next()) s += QStringLiteral(" synchronous=") + q.value(0).toString();
    return s;
}

void BM_RegEvento(benchmark::State& state) {
    Centrale c;
    DatabaseEventi eventi(c.dir.path(), 1);
    if (!eventi.InitDbEventi().ok()) {
        state.SkipWithError("ekorb.mdb does not open");
        return;
    }
    RegistroEventi reg(c.chiavi, c.liste, c.vista, &eventi, Orologio::sistema());
    for (auto _ : state) reg.RegEvento(kOra, 1, 12, 7);
    state.SetItemsProcessed(state.iterations());
    if (eventi.righeInAttesa() > 0) state.SkipWithError("rows left waiting");
    // The journal mode the events database left on its file (synchronous is per connection:
    // Database sets FULL for the data folder).
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_eventi_durata"));
        db.setDatabaseName(QDir(c.dir.path()).filePath(DatabaseEventi::NomeFile));
        db.open();
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
            state.SetLabel("journal_mode=" + q.value(0).toString().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_eventi_durata"));
}
BENCHMARK(BM_RegEvento)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The plain loop: the same rows with one prepared INSERT per autocommitted row, in a file of
// the given folder, with the journal mode and synchronous level of the data folder.
class SQLiteSemplice {
public:
    explicit SQLiteSemplice(const QString& cartella) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Nome);
        db.setDatabaseName(QDir(cartella).filePath(QStringLiteral("semplice.db")));
        if (!db.open()) return;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        q.exec(QStringLiteral("CREATE TABLE eventi (CodPeriferica INTEGER, ServId INTEGER, NumSettore INTEGER, "
                              "TipoEvento INTEGER, NumZona INTEGER, oraEvento TEXT, dataEvento TEXT, stato INTEGER, "
                              "EvAck INTEGER, OperatoreEvento TEXT, Jolly INTEGER)"));
        ins_ = std::make_unique<QSqlQuery>(db);
        pronta_ = ins_->prepare(QStringLiteral("INSERT INTO eventi (CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, "
                                               "oraEvento, dataEvento, stato, EvAck, OperatoreEvento) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    ~SQLiteSemplice() {
        ins_.reset();
        QSqlDatabase::database(Nome, false).close();
        QSqlDatabase::removeDatabase(Nome);
    }
    bool pronta() const { return pronta_; }
    // One row; the error text when it fails.
    std::optional<std::string> inserisci() {
        const QVariantList v{12, 1, 0, 12, 7, QStringLiteral("10:15"), QStringLiteral("2024-03-02"), 1, 0,
                             QStringLiteral("0000")};
        for (int i = 0; i < v.size(); ++i) ins_->bindValue(i, v[i]);
        if (ins_->exec()) return std::nullopt;
        return ins_->lastError().text().toStdString();
    }
    static inline const QString Nome = QStringLiteral("bench_eventi_sqlite");

private:
    std::unique_ptr<QSqlQuery> ins_;
    bool pronta_ = false;
};

void BM_SQLite_InsertCommit(benchmark::State& state) {
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_eventi-XXXXXX")));
    SQLiteSemplice semplice(dir.path());
    if (!semplice.pronta()) {
        state.SkipWithError("the database does not open");
        return;
    }
    for (auto _ : state) {
        if (auto errore = semplice.inserisci()) {
            state.SkipWithError(errore->c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(durata(SQLiteSemplice::Nome).toStdString());
}
BENCHMARK(BM_SQLite_InsertCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in turn, row by row in one folder, so that the disk's moods touch both alike: rows per
// second of each and the archive's share of the plain loop's rate.
void BM_Archivio_ControSQLite(benchmark::State& state) {
    using Cronometro = std::chrono::steady_clock;
    Centrale c;
    DatabaseEventi eventi(c.dir.path(), 1);
    SQLiteSemplice semplice(c.dir.path());
    if (!eventi.InitDbEventi().ok() || !semplice.pronta()) {
        state.SkipWithError("a database does not open");
        return;
    }
    RegistroEventi reg(c.chiavi, c.liste, c.vista, &eventi, Orologio::sistema());
    Cronometro::duration archivio{}, sqlite{};
    for (auto _ : state) {
        const auto t0 = Cronometro::now();
        reg.RegEvento(kOra, 1, 12, 7);
        const auto t1 = Cronometro::now();
        const auto errore = semplice.inserisci();
        const auto t2 = Cronometro::now();
        if (errore) {
            state.SkipWithError(errore->c_str());
            return;
        }
        archivio += t1 - t0;
        sqlite += t2 - t1;
    }
    if (eventi.righeInAttesa() > 0) state.SkipWithError("rows left waiting");
    const double n = double(state.iterations());
    const double perArchivio = n / std::chrono::duration<double>(archivio).count();
    const double perSQLite = n / std::chrono::duration<double>(sqlite).count();
    state.counters["archivio/s"] = perArchivio;
    state.counters["sqlite/s"] = perSQLite;
    state.counters["rapporto"] = perArchivio / perSQLite;
    state.SetLabel(durata(SQLiteSemplice::Nome).toStdString());
}
BENCHMARK(BM_Archivio_ControSQLite)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

} // namespace

KORB_BENCHMARK_MAIN()
