// The panel listing's rows (LoadElencoPeriferiche) over a total list of 1,000 and of 10,000
// panels of several servers, in both orders; and the two sizes in turn, with the ratio of
// their times, which stays near ten for a fill that grows with the list (a row-by-row sorted
// insert into the columns would make it near a hundred).
#include "bench/ServerBanco.h"
#include "peripherals/ElencoPeriferiche.h"

#include <chrono>

namespace {

using namespace korb;

// n panels, numbered and named out of order, over servers 1..20.
TabellaUno<Periferica> Lista(int n) {
    TabellaUno<Periferica> l;
    for (int i = 0; i < n; ++i) {
        Periferica P;
        const int mescolato = int((int64_t(i) * 7919) % n);
        P.ServId = int16_t(1 + mescolato % 20);
        P.CodPeriferica = int16_t(1 + (mescolato / 20) % 999);
        P.Descrizione = QStringLiteral("Pannello %1").arg((int64_t(i) * 104729) % n);
        l.aggiungi(P);
    }
    return l;
}

void BM_LoadElencoPeriferiche(benchmark::State& state) {
    const TabellaUno<Periferica> l = Lista(int(state.range(0)));
    const bool alfabetico = state.range(1) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(LoadElencoPeriferiche(l, false, alfabetico));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadElencoPeriferiche)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"pannelli", "alfabetico"})
    ->Unit(benchmark::kMillisecond);

void BM_LoadElencoPeriferiche_Rapporto(benchmark::State& state) {
    using Cronometro = std::chrono::steady_clock;
    const TabellaUno<Periferica> mille = Lista(1000), diecimila = Lista(10000);
    Cronometro::duration piccola{}, grande{};
    for (auto _ : state) {
        const auto t0 = Cronometro::now();
        benchmark::DoNotOptimize(LoadElencoPeriferiche(mille, false, true));
        const auto t1 = Cronometro::now();
        benchmark::DoNotOptimize(LoadElencoPeriferiche(diecimila, false, true));
        const auto t2 = Cronometro::now();
        piccola += t1 - t0;
        grande += t2 - t1;
    }
    state.counters["rapporto"] = std::chrono::duration<double>(grande).count() / std::chrono::duration<double>(piccola).count();
}
BENCHMARK(BM_LoadElencoPeriferiche_Rapporto)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

KORB_BENCHMARK_MAIN()
