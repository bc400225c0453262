// The map list (UpdateListaMappe) over 99 and 999 panels of 99 zones, each zone with two map
// places over five files of its panel; and the two sizes in turn with the ratio of their times,
// near ten for a rebuild that grows with the zones (a scan of the list per place would make it
// near a hundred).
#include "bench/ServerBanco.h"
#include "views/ElencoMappe.h"

#include <chrono>

namespace {

using namespace korb;

class Fonti : public FontiMappe {
public:
    explicit Fonti(int n) {
        for (int i = 1; i <= n; ++i) {
            Periferica P;
            P.ServId = 1;
            P.CodPeriferica = int16_t(i);
            P.Descrizione = QStringLiteral("Pannello %1").arg(i);
            for (int z = 1; z <= 99; ++z) {
                Sensore S;
                S.NTipo = 0;
                S.Mappe[1].Mappa = QStringLiteral("piano%1.bmp").arg(z % 5);
                S.Mappe[2].Mappa = QStringLiteral("piano%1.bmp").arg((z + 2) % 5);
                P.Sensori.aggiungi(S);
            }
            P.NumSensori = 99;
            pol.aggiungi(P);
            Chiave K;
            K.IdxPerOnLine = int16_t(i);
            K.ServId = 1;
            K.CodPeriferica = int16_t(i);
            K.Descrizione = P.Descrizione;
            chiavi.aggiungi(K);
        }
    }
    int16_t tipoWKS() const override { return 1; }
    const TabellaUno<Periferica>& perOnLine() const override { return pol; }
    const Chiave* chiave(int16_t k) const override { return chiavi.valido(k) ? &chiavi[k] : nullptr; }
    // Key k is panel k here.
    int16_t GetKeyDaServPer(int16_t s, int16_t c, int16_t) const override { return s == 1 && chiavi.valido(c) ? c : -1; }

    TabellaUno<Periferica> pol;
    TabellaUno<Chiave> chiavi;
};

void BM_UpdateListaMappe(benchmark::State& state) {
    const Fonti f(int(state.range(0)));
    ElencoMappe e(f);
    for (auto _ : state) {
        e.UpdateListaMappe();
        benchmark::DoNotOptimize(e.NumMappe());
    }
}
BENCHMARK(BM_UpdateListaMappe)->Arg(99)->Arg(999)->ArgNames({"pannelli"})->Unit(benchmark::kMillisecond);

void BM_UpdateListaMappe_Rapporto(benchmark::State& state) {
    using Cronometro = std::chrono::steady_clock;
    const Fonti piccolo(99), grande(999);
    ElencoMappe ep(piccolo), eg(grande);
    Cronometro::duration tp{}, tg{};
    for (auto _ : state) {
        const auto t0 = Cronometro::now();
        ep.UpdateListaMappe();
        const auto t1 = Cronometro::now();
        eg.UpdateListaMappe();
        const auto t2 = Cronometro::now();
        tp += t1 - t0;
        tg += t2 - t1;
    }
    state.counters["rapporto"] = std::chrono::duration<double>(tg).count() / std::chrono::duration<double>(tp).count();
}
BENCHMARK(BM_UpdateListaMappe_Rapporto)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

KORB_BENCHMARK_MAIN()
