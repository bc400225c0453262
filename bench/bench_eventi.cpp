// The event engine's hot paths: an event string built and queued, and the archive row of an
// event stored with the durability of the data folder (rollback journal, synchronous=FULL),
// side by side with a plain SQLite insert-and-commit loop of the same rows on the same disk.
#include "app/Installazione.h"
#include "archive/DatabaseEventi.h"
#include "events/FlagChiavi.h"
#include "events/RegistroEventi.h"
#include "events/ServiziEventi.h"
#include "events/StringaEvento.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace korb;

const QByteArray kOra("10:1502032024");

// One line with a panel without sectors (key 1). The folder is made beside the working
// directory, not in /tmp, so that the writes meet the disk the data folder would be on.
struct Centrale {
    Centrale()
        : dir(QDir::current().filePath(QStringLiteral("bench_eventi-XXXXXX"))),
          cfg(dir.path(), impostazioni), vista(cfg), database(dir.path(), 1, impostazioni),
          liste(vista, database, serviziListe, nullptr, Orologio::sistema()), chiavi(liste, vista, database, servizi) {
        cfg.WKS.IdHi = 1;
        cfg.WKS.tipoWKS = 1;
        Seriale L;
        L.tipo = QStringLiteral("PAL");
        L.schedini.ridimensiona(1);
        L.numSchedini = 1;
        L.schedini[1].IdScheda = 1;
        cfg.Seriali.aggiungi(L);
        Periferica P;
        P.ServId = 1;
        P.CodPeriferica = 12;
        chiavi.NewKey(1, 1, 0, P);
        InstallaDatabase(dir.path());
    }

    QTemporaryDir dir;
    Impostazioni impostazioni;
    ConfigurazioneLinee cfg;
    VistaLineeConfigurazione vista;
    DatabasePeriferiche database;
    ServiziChiavi servizi;
    ServiziListePeriferiche serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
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
    ServiziEventi ricezione;
    FlagChiavi flag(c.chiavi, coda, ricezione);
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

// The same rows with one prepared INSERT per autocommitted row, on the same disk, with the
// same journal mode and synchronous level.
void BM_SQLite_InsertCommit(benchmark::State& state) {
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_eventi-XXXXXX")));
    const QString nome = QStringLiteral("bench_eventi_sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(dir.filePath(QStringLiteral("semplice.db")));
        if (!db.open()) {
            state.SkipWithError("the database does not open");
            return;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        q.exec(QStringLiteral("CREATE TABLE eventi (CodPeriferica INTEGER, ServId INTEGER, NumSettore INTEGER, "
                              "TipoEvento INTEGER, NumZona INTEGER, oraEvento TEXT, dataEvento TEXT, stato INTEGER, "
                              "EvAck INTEGER, OperatoreEvento TEXT, Jolly INTEGER)"));
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO eventi (CodPeriferica, ServId, NumSettore, TipoEvento, NumZona, oraEvento, "
                                   "dataEvento, stato, EvAck, OperatoreEvento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (auto _ : state) {
            const QVariantList v{12, 1, 0, 12, 7, QStringLiteral("10:15"), QStringLiteral("2024-03-02"), 1, 0,
                                 QStringLiteral("0000")};
            for (int i = 0; i < v.size(); ++i) ins.bindValue(i, v[i]);
            if (!ins.exec()) {
                state.SkipWithError(ins.lastError().text().toStdString().c_str());
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
        state.SetLabel(durata(nome).toStdString());
        ins.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
BENCHMARK(BM_SQLite_InsertCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
