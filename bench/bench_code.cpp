// Hot paths of the queues that carry every received record and event string.
#include "lines/CodaStringhe.h"
#include "platform/Numeri.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray kEvento("N1200100345010812:3021122026");

void BM_CodaStringhe_MettiPesca(benchmark::State& state) {
    korb::CodaStringhe q;
    korb::InitCodaStringhe(q, 1000, korb::CodaPiena::Cresce, "CodaEventi");
    for (auto _ : state) {
        korb::MettiInCoda(q, kEvento);
        benchmark::DoNotOptimize(korb::PescaDaCoda(q));
    }
}
BENCHMARK(BM_CodaStringhe_MettiPesca);

// A burst that fills the queue to its capacity, then drains it.
void BM_CodaStringhe_Raffica(benchmark::State& state) {
    const int n = int(state.range(0));
    korb::CodaStringhe q;
    korb::InitCodaStringhe(q, 1000, korb::CodaPiena::Cresce, "CodaEventi");
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) korb::MettiInCoda(q, kEvento);
        while (q.NumVoci > 0) benchmark::DoNotOptimize(korb::PescaDaCoda(q));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CodaStringhe_Raffica)->Arg(200)->Arg(1000)->Arg(5000);

void BM_Val(benchmark::State& state) {
    const QByteArray campo("00345");
    for (auto _ : state) benchmark::DoNotOptimize(korb::Val(QByteArrayView(campo)));
}
BENCHMARK(BM_Val);

} // namespace

BENCHMARK_MAIN();
