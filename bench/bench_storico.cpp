// The transfer to history of a large events archive: ekorb.mdb with 1,000,000 events older
// than the cut-off and 10,000 newer ones, storico.mdb with rows already (so the append path
// runs). The job (travasaeventi, its compaction of ekorb.mdb included) beside the plain form
// on an identical copy: storico attached, one INSERT INTO ... SELECT and one DELETE in one
// transaction, at the same durability (rollback journal, synchronous=FULL). Rows per second of
// both, their ratio, and how long the job holds the workstation's one thread.
#include "archive/DatabaseEventi.h"
#include "archive/LavoriArchivio.h"
#include "archive/ModuloArchivio.h"
#include "archive/OperazioniDb.h"
#include "archive/StoricoAutomatico.h"
#include "archive/TravasoStorico.h"
#include "base/Configurazione.h"
#include "base/RegistroDatabase.h"
#include "base/StatoPostazione.h"
#include "platform/Database.h"
#include "platform/Orologio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace korb;
using Cronometro = std::chrono::steady_clock;

constexpr int Vecchi = 1000000, Nuovi = 10000;
// The fake clock given to the job is set to this same day, so the result does not depend on the
// date of the run.
const QDate Oggi(2024, 3, 10);

// Progress calls do nothing, so no display work enters the job's time.
class Silenzioso : public AvanzamentoLavoro {
public:
    void Inizia(const QString&) override {}
    void AvanzaStato(int) override {}
    void Termina() override {}
};

// Writes the model pair of databases in the folder, with the tables the archive module itself
// declares. The first failure returns false, and the caller then skips the benchmark.
bool Riempi(const QString& cartella) {
    RegistroDatabase r;
    ModuloArchivio::DichiaraDatabase(r);
    for (const auto& [file, esito] : r.Installa(cartella))
        if (!esito.ok()) return false;
    Database db;
    // All 1,010,000 rows go into one transaction; at this durability a commit per row would make
    // the preparation very long.
    if (!db.apri(QDir(cartella).filePath("ekorb.mdb"), Durata::CartellaDati).ok() || !db.iniziaTransazione().ok()) return false;
    for (int i = 0; i < Vecchi + Nuovi; ++i) {
        // Old rows cycle through the 300 days before Oggi: i = 0 gives 9 March 2024, i = 299 gives
        // 15 May 2023, and i = 300 is 9 March again. The last 10,000 rows carry Oggi itself and
        // must stay behind.
        const QDate d = i < Vecchi ? Oggi.addDays(-1 - i % 300) : Oggi;
        if (!db.esegui("INSERT INTO eventi (CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, oraEvento, dataEvento, "
                       "stato, EvAck, OperatoreEvento, Jolly) VALUES (?, 1, 0, 12, ?, '10:15', ?, 1, 0, '0000', ?)",
                       {i % 999 + 1, i % 145 + 1, d, i})
                 .ok())
            return false;
    }
    if (!db.confermaTransazione().ok()) return false;
    Database s;
    return s.apri(QDir(cartella).filePath("storico.mdb"), Durata::CartellaDati).ok() &&
           s.esegui("INSERT INTO eventi (CodPeriferica, TipoEvento, dataEvento) VALUES (1, 12, '2023-01-01')").ok();
}

// The model is filled once; each pass works on copies of it.
void BM_TravasoStorico_ControSQLite(benchmark::State& state) {
    QTemporaryDir modello(QDir::current().filePath("bench_storico-XXXXXX"));
    if (!Riempi(modello.path())) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    double lavoro = 0, semplice = 0;
    for (auto _ : state) {
        // A transfer empties its source of old rows, so a pass needs fresh folders: one for the
        // job, one for the plain form.
        QTemporaryDir a(QDir::current().filePath("bench_storico-XXXXXX")), b(QDir::current().filePath("bench_storico-XXXXXX"));
        for (const char* f : {"ekorb.mdb", "storico.mdb"}) {
            QFile::copy(QDir(modello.path()).filePath(f), QDir(a.path()).filePath(f));
            QFile::copy(QDir(modello.path()).filePath(f), QDir(b.path()).filePath(f));
        }
        // The job.
        OrologioFinto orologio(QDateTime(Oggi, QTime(10, 0)));
        // The objects the job needs are set up before t0, so only the travasaeventi call is timed.
        Configurazione cfg(a.path());
        StatoPostazione stato;
        StoricoAutomatico storico(cfg, orologio, stato);
        DatabaseEventi eventi(a.path(), 1, 0);
        OperazioniDb op(a.path());
        Silenzioso avanzamento;
        TravasoStorico travaso({op, eventi, storico, avanzamento});
        const auto t0 = Cronometro::now();
        const bool fatto = travaso.travasaeventi(Oggi);
        const auto t1 = Cronometro::now();
        // The plain form.
        Database db;
        // The chain stops at the first step that fails. Opening and attaching fall inside this
        // timing, unlike the job's setup. The attached file has its own synchronous level, which
        // SQLite does not let change inside a transaction, so it is set before the transaction
        // begins. The cut-off is 9 March, inclusive, which takes all the old rows and leaves those
        // of 10 March. SELECT * relies on both tables having the same columns in the same order.
        bool ok = db.apri(QDir(b.path()).filePath("ekorb.mdb"), Durata::CartellaDati).ok() &&
                  db.esegui("ATTACH DATABASE ? AS s", {QDir(b.path()).filePath("storico.mdb")}).ok() &&
                  db.esegui("PRAGMA s.synchronous = FULL").ok() && db.iniziaTransazione().ok() &&
                  db.esegui("INSERT INTO s.eventi SELECT * FROM main.eventi WHERE dataEvento <= ?", {Oggi.addDays(-1)}).ok() &&
                  db.esegui("DELETE FROM main.eventi WHERE dataEvento <= ?", {Oggi.addDays(-1)}).ok() &&
                  db.confermaTransazione().ok();
        const auto t2 = Cronometro::now();
        // A failed pass returns before its times are added and before any counter is set.
        if (!fatto || !ok) {
            state.SkipWithError("a transfer failed");
            return;
        }
        lavoro += std::chrono::duration<double>(t1 - t0).count();
        semplice += std::chrono::duration<double>(t2 - t1).count();
    }
    // Counts the rows moved; the newer ones that stay are left out.
    const double n = double(state.iterations()) * Vecchi;
    state.counters["travaso/s"] = n / lavoro;
    state.counters["semplice/s"] = n / semplice;
    // Both rates share n, so their ratio reduces to the inverse ratio of the times: a job of 10 s
    // beside a plain form of 5 s gives 0.5, and above 1 the job is the faster.
    state.counters["rapporto"] = semplice / lavoro;
    state.counters["thread_s"] = lavoro / double(state.iterations());
}
// One pass is fixed, as it already moves a million rows twice.
BENCHMARK(BM_TravasoStorico_ControSQLite)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

// Written out instead of BENCHMARK_MAIN because Qt's SQL drivers need an application object, which
// has to exist before the benchmarks open a database and outlive them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
