#pragma once
// What the benchmarks share: a server (ServId 1, workstation role 1) in a fresh folder, with
// its line configuration, panel database, panel lists and key table, to which each benchmark
// adds the lines and keys it times; and a main that gives the one thread its application
// object (the link components and the SQL layer are QObjects of that thread).
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace korb::bench {

// Boards or stations da..a.
inline QList<int16_t> Schede(int16_t da, int16_t a) {
    QList<int16_t> s;
    for (int16_t i = da; i <= a; ++i) s << i;
    return s;
}

struct ServerBanco {
    // A folder in /tmp, or with a `nome` one beside the working directory, so that database
    // writes meet the disk a data folder would be on.
    explicit ServerBanco(const char* nome = nullptr)
        : dir(nome ? QDir::current().filePath(QString::fromLatin1(nome) + QStringLiteral("-XXXXXX"))
                   : QDir::temp().filePath(QStringLiteral("korb-bench-XXXXXX"))),
          cfg(dir.path(), impostazioni), vista(cfg), database(dir.path(), 1, impostazioni),
          liste(vista, database, serviziListe, nullptr, Orologio::sistema()), chiavi(liste, vista, database, servizi) {
        cfg.WKS.IdHi = 1;
        cfg.WKS.tipoWKS = 1;
    }
    // Adds a line of kind `tipo` ("PAL", "TCP", ...) with these boards; its run-time index.
    int16_t linea(const QString& tipo, const QList<int16_t>& schede) {
        Seriale L;
        L.tipo = tipo;
        L.IdSeriale = int16_t(cfg.Seriali.Num() + 1);
        L.schedini.ridimensiona(int16_t(schede.size()));
        L.numSchedini = int16_t(schede.size());
        for (int i = 0; i < schede.size(); ++i) L.schedini[i + 1].IdScheda = schede[i];
        cfg.Seriali.aggiungi(L);
        return L.IdSeriale;
    }

    QTemporaryDir dir;
    Impostazioni impostazioni;
    ConfigurazioneLinee cfg;
    VistaLineeConfigurazione vista;
    DatabasePeriferiche database;
    // No window stack: no window shows a key.
    class : public ServiziChiavi {
    public:
        int16_t MappaFinestraTop() const override { return -1; }
    } servizi;
    ServiziListePeriferiche serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
};

// Runs the registered benchmarks under an application object of type `App`.
template <class App = QCoreApplication>
int EseguiBenchmark(int argc, char** argv) {
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace korb::bench

#define KORB_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return korb::bench::EseguiBenchmark<>(argc, argv); }
