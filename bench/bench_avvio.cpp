// Start-up of a full workstation to its first main tick: a server with 999 panels of 99 zones
// each (the most keys a workstation holds), on 33 receiver-bus lines of up to 31 boards, each
// line on a pseudo-terminal. Timed: the workstation made, its backdrop and main window loaded
// (Avvia), the start timer's event (start_Timer) and one main tick, windows shown on the
// offscreen platform. The configuration is written once, before the timing.
#include "bench/ServerBanco.h"

#include "app/Postazione.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/PseudoTerminale.h"

#include <QApplication>

#include <chrono>
#include <list>

namespace {

using namespace korb;

constexpr int Pannelli = 999, Zone = 99, SchedePerLinea = 31;

struct Impianto {
    Impianto() : dir(QDir::current().filePath(QStringLiteral("bench_avvio-XXXXXX"))) {
        test::ConfigurazioneProva c;
        c.parametri[8] = 100;   // the main tick, ms
        for (int codice = 1; codice <= Pannelli; ++codice) {
            const int16_t linea = int16_t((codice - 1) / SchedePerLinea + 1);
            if (c.ricevitori.size() < linea) {
                pty.emplace_back();
                c.ricevitori.push_back({linea, pty.back().dispositivo(), {}});
            }
            const int16_t scheda = int16_t((codice - 1) % SchedePerLinea + 1);
            c.ricevitori.back().schede.push_back(
                {scheda, {int16_t(codice), 0, Zone, QStringLiteral("Centrale %1").arg(codice)}});
        }
        esito = test::ScriviConfigurazione(c, dir.path());
    }
    QTemporaryDir dir;
    std::list<test::PseudoTerminale> pty;
    Esito esito;
};

// Starts the workstation `state` times; each start's time from the workstation's making to
// the end of its first main tick.
void Avvii(benchmark::State& state) {
    static Impianto impianto;
    if (!impianto.esito.ok()) {
        state.SkipWithError(impianto.esito.descrizione.toStdString().c_str());
        return;
    }
    int16_t chiavi = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Postazione::Opzioni o;
        o.PercorsoConfig = impianto.dir.path();
        auto p = std::make_unique<Postazione>(o);
        const bool avviata = p->Avvia();
        if (avviata) {
            p->start_Timer();
            p->tickPrincipale().Tick();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!avviata) {
            state.SkipWithError("the workstation did not start");
            return;
        }
        chiavi = p->chiavi->NumChiavi();
        p.reset();
        QCoreApplication::processEvents();
    }
    if (chiavi != Pannelli) state.SkipWithError("not every panel has its key");
    state.counters["chiavi"] = chiavi;
}

// The first start of the process, as a site's: nothing of the workstation made before.
void BM_Avvio_Primo(benchmark::State& state) { Avvii(state); }
BENCHMARK(BM_Avvio_Primo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Starts after it, in the same process.
void BM_Avvio_Successivi(benchmark::State& state) { Avvii(state); }
BENCHMARK(BM_Avvio_Successivi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Windows are made and shown as at a real start, on a platform that needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return korb::bench::EseguiBenchmark<QApplication>(argc, argv);
}
