// Key look-ups that every received record goes through, on a full key table (999 keys):
// 125 sector panels with eight sectors each on one receiver-bus line, the last with seven.
#include "bench/ServerBanco.h"

namespace {

using namespace korb;

constexpr int NumStazioni = 125;

// 125 panels with sectors 1..8 each, one key per sector, on one receiver-bus line.
struct TabellaPiena : bench::ServerBanco {
    TabellaPiena() {
        linea(TipoLinea::PAL, bench::Schede(1, NumStazioni));
        Periferica P;
        P.ServId = 1;
        P.Tipo = 1;
        for (int s = 1; s <= NumStazioni; ++s) {
            P.CodPeriferica = int16_t(s);
            for (int16_t u = 1; u <= 8; ++u) chiavi.NewKey(1, int16_t(s), u, P);
        }
    }
};

TabellaPiena& tabella() {
    static TabellaPiena t;
    return t;
}

// The last station of the line, the worst case of the station scan.
void BM_GetKeyPAD(benchmark::State& state) {
    TabellaChiavi& chiavi = tabella().chiavi;
    for (auto _ : state) benchmark::DoNotOptimize(chiavi.GetKeyPAD(1, NumStazioni, int16_t(state.range(0))));
}
BENCHMARK(BM_GetKeyPAD)->Arg(5)->Arg(9);

// The panel whose keys come last, the worst case of the identity scan.
void BM_GetKeyDaServPer(benchmark::State& state) {
    TabellaChiavi& chiavi = tabella().chiavi;
    for (auto _ : state) benchmark::DoNotOptimize(chiavi.GetKeyDaServPer(1, NumStazioni, int16_t(state.range(0))));
}
BENCHMARK(BM_GetKeyDaServPer)->Arg(7)->Arg(9);

} // namespace

KORB_BENCHMARK_MAIN()
