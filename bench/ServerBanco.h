#pragma once
// What the benchmarks share: a server (ServId 1, workstation role 1) in a fresh folder, with
// its line configuration, panel database, panel lists and key table with the keys' event state
// and receiver-bus state, to which each benchmark
// adds the lines and keys it times; and a main that gives the one thread its application
// object (the link components and the SQL layer are QObjects of that thread).
#include "app/Sostituti.h"
#include "tests/support/Neutri.h"
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/PilaFinestre.h"
#include "base/Suoni.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/RegoleAutomatiche.h"
#include "events/StatiChiavi.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/StatiRicevitore.h"
#include "operators/ModuloOperatori.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListaPeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/NomiTipiSensore.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"
#include "platform/Testi.h"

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

// The lines, the event engine, the views and the rules hear nothing of the key table's changes here, and
// no panel change is announced.
struct ChiaviNeutre : LineeChiavi, EventiChiavi, VisteChiavi, AnnunciPeriferiche, RegoleChiavi {
    void CreaIndiceAutoTelecom() override {}
    void LoadEnquireLista(int16_t) override {}
    void SetIntervalloTick(int16_t) override {}
    void RipristinoLinea(int16_t) override {}
    void AggiornaPerifericheRicezione() override {}
    void UpdateListaMappe() override {}
    bool AnnunciModifiche() const override { return false; }
    void AnnunciaModifica(const Periferica&) override {}
};

// No device kind has an automatic rule.
struct RegoleNeutre : RegoleAutomatiche {
    int16_t NumNodi(Dispositivo) const override { return 0; }
    Esito Esegui(Dispositivo, int16_t, int16_t, int16_t, int16_t, int16_t) override { return {}; }
};

struct ServerBanco {
    // A folder in /tmp, or with a `nome` one beside the working directory, so that database
    // writes meet the disk a data folder would be on.
    explicit ServerBanco(const char* nome = nullptr)
        : dir(nome ? QDir::current().filePath(QString::fromLatin1(nome) + QStringLiteral("-XXXXXX"))
                   : QDir::temp().filePath(QStringLiteral("korb-bench-XXXXXX"))),
          cfg(dir.path(), impostazioni), vista(cfg), database(dir.path(), 1, impostazioni),
          liste(vista, database, {righe, neutre, operatori}, nullptr,
                Orologio::sistema()),
          chiavi(liste, vista, database, {neutre, neutre, neutre, neutre, pila}) {
        cfg.WKS.IdHi = 1;
        cfg.WKS.tipoWKS = 1;
        chiavi.Iscrivi(statiRicevitore);
    }
    // Adds a line of kind `tipo` with these boards; its run-time index.
    int16_t linea(TipoLinea tipo, const QList<int16_t>& schede) {
        Seriale L;
        L.ImpostaTipo(tipo);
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
    Sostituti sostituti;
    test::VisteNeutre visteNeutre;
    ModuloOperatori operatori;   // no operator is defined: nobody ("0000") writes the change rows
    ChiaviNeutre neutre;
    PilaFinestre pila;
    ListaPeriferiche righe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    StatiRicevitore statiRicevitore;
    StatiChiavi stati{chiavi, statiRicevitore};
};

// No sensor type has a name.
class TipiSensoreSenzaNome : public NomiTipiSensore {
public:
    QString NomeTipoSensore(int16_t) const override { return {}; }
};

// The event engine's notices and active-event lists over a bench's keys, no view subscribed
// (the views the lists ask are the stand-in's).
struct MotoreEventi {
    explicit MotoreEventi(ServerBanco& s)
        : configurazione(s.dir.path()), suoni(configurazione),
          listeEventi(s.chiavi, s.liste, nomi, suoni, Testi::istanza(), tipiSensore, s.visteNeutre, notifiche) {}
    TipiSensoreSenzaNome tipiSensore;
    Configurazione configurazione;
    Suoni suoni;
    NomiEventi nomi;
    NotificheEventi notifiche;
    ListeEventi listeEventi;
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
