// The panel download into a sink that counts the messages and their bytes: a plain panel with
// 99 zones (about 2,700 messages) and a kind-3 panel with every slot full (about 86,000). The
// time per message of the large panel must stay near the small one's: the sender neither
// copies the panel nor grows its header per message.
#include "bench/ServerBanco.h"
#include "peripherals/DownloadPeriferica.h"

namespace {

using namespace korb;

class Conteggio : public InvioStazioni {
public:
    int64_t messaggi = 0, byte = 0;

    int16_t IdHiProprio() const override { return 1; }
    int16_t IdLoProprio() const override { return 2; }
    bool AccettaMessaggi(int16_t, int16_t) override { return true; }
    bool InviaMessaggio(int16_t, int16_t, const QByteArray& m) override {
        ++messaggi;
        byte += m.size();
        return true;
    }
};

Sensore zona(int n) {
    Sensore S;
    clearsensore(int16_t(n), S);
    S.NTipo = 3;
    S.Descrizione = QStringLiteral("Zona %1 del corridoio").arg(n);
    S.Azione1 = QStringLiteral("Chiamare la vigilanza");
    for (int m = 1; m <= NumMappeSensore; ++m) S.Mappe[size_t(m)] = {QStringLiteral("piano%1.bmp").arg(m), 1234.5f + float(n), 678.25f};
    return S;
}

Periferica semplice() {
    Periferica P;
    P.ServId = 1;
    P.CodPeriferica = 45;
    P.Descrizione = QStringLiteral("Banca centrale");
    P.NumSensori = MaxZonaLinea;
    P.Sensori.ridimensiona(MaxZonaLinea);
    for (int k = 1; k <= MaxZonaLinea; ++k) P.Sensori[k] = zona(k);
    return P;
}

// Kind 3: slots 0..7 of kind 1, both lines with 99 zone names and both device lists with 99
// devices each.
Periferica modulare() {
    Periferica P;
    P.ServId = 1;
    P.CodPeriferica = 46;
    P.Tipo = 3;
    P.NumSlot = GetNumSlot(3);
    for (int s = 0; s <= P.NumSlot; ++s) {
        Slot& S = P.Slot[size_t(s)];
        S.Tipo = SlotLinee;
        for (int j = 1; j <= NumLineeSlot; ++j) {
            LineaSlot& L = S.LineaSlot[size_t(j)];
            L.MaxZona = QString::number(MaxZonaLinea);
            L.NomiZone.ridimensiona(MaxZonaLinea);
            for (int z = 1; z <= MaxZonaLinea; ++z) L.NomiZone[z] = QStringLiteral("Zona %1").arg(z);
            for (int m = 1; m <= NumModuliLinea; ++m) {
                ModuloLinea& M = L.ModuloLinea[size_t(m)];
                M.NumSensori = MaxZonaLinea;
                M.Sensori.ridimensiona(MaxZonaLinea);
                for (int k = 1; k <= MaxZonaLinea; ++k) M.Sensori[k] = zona(k);
            }
        }
        for (int d = 1; d <= NumSensoriDiretti; ++d) S.SensoriDiretti[size_t(d)] = zona(d);
    }
    return P;
}

void download(benchmark::State& state, const Periferica& P) {
    Conteggio sink;
    DownloadPeriferica d(sink);
    int64_t perPannello = 0;
    for (auto _ : state) {
        const int64_t prima = sink.messaggi;
        benchmark::DoNotOptimize(d.DownLoadPeriferica(1, 1, P));
        perPannello = sink.messaggi - prima;
    }
    state.SetItemsProcessed(sink.messaggi);
    state.SetBytesProcessed(sink.byte);
    state.counters["messaggi"] = double(perPannello);   // the time per message is 1 / items_per_second
}

void BM_Download_Semplice99(benchmark::State& state) {
    static const Periferica P = semplice();
    download(state, P);
}
BENCHMARK(BM_Download_Semplice99);

void BM_Download_Modulare3(benchmark::State& state) {
    static const Periferica P = modulare();
    download(state, P);
}
BENCHMARK(BM_Download_Modulare3);

} // namespace

KORB_BENCHMARK_MAIN()
