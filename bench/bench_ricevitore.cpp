// Decoding receiver-bus answers into status records.
#include "app/Sostituti.h"
#include "events/StatiChiavi.h"
#include "lines/RicevitorePAL.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

const korb::CodiciFrame kCodici;

// Eight keys, subunits 1..8 of board 12 on line 1; nothing pending, no pop-up, no PAD line.
class Chiavi : public korb::ServiziRicevitore,
               public korb::EventiRicevitore,
               public korb::AvvisiRicevitore,
               public korb::ComandiMONAssenti {
public:
    // Slot 0 is unused, so key k sits at index k.
    std::array<korb::Chiave, 9> chiavi{};
    korb::Periferica pannello;
    int16_t NumChiavi() const override { return 8; }
    // Keys outside 1..8 give null, which also keeps the array index in range.
    const korb::Chiave* chiave(int16_t k) const override { return k >= 1 && k <= 8 ? &chiavi[size_t(k)] : nullptr; }
    int16_t GetKeyPAD(int16_t linea, int16_t scheda, int16_t subunit) const override {
        return linea == 1 && scheda == 12 && subunit >= 1 && subunit <= 8 ? subunit : int16_t(-1);
    }
    const korb::Periferica* PerifericaChiave(int16_t) const override { return &pannello; }
    int16_t IdSchedaChiave(int16_t) const override { return 12; }
    QByteArray GetCodUsoKey(int16_t) const override { return QByteArray(4, '\0'); }
    // Commands, log entries and messages are dropped, so their cost stays out of the decoding
    // figure.
    void NuovoComandoInCoda(int16_t, int16_t, int16_t) override {}
    void RegComandoOperatore(int16_t, int16_t, int32_t, const QByteArray&, int16_t) override {}
    void RegComandoSettore(int16_t, int16_t, int16_t, int16_t, const QByteArray&, int16_t) override {}
    void MostraMessaggio(const QString&, const QString&) override {}
    // One object plays all four roles, which lets the benchmark pass it straight to
    // DecodificaRispostaPAL.
    operator korb::CollegamentiRicevitore() { return {*this, *this, *this, *this}; }
};

// Four leading bytes, the last of them the record count, then n records of four bytes and two
// closing bytes: 10 bytes for n = 1, 38 for n = 8. The variant is the third byte of a record and
// the record's index the fourth.
QByteArray Risposta(int n, uint8_t variante) {
    QByteArray f;
    f.append(char(254)).append(char(0x12)).append('\0').append(char(n));
    for (int k = 0; k < n; ++k) f.append(char(0x18)).append(char(0x18)).append(char(variante)).append(char(k));
    f.append(char(0x33)).append(char(255));
    return f;
}

// An answer of `range(0)` records whose statuses change on every answer, so each is queued.
void BM_Risposta_Decodifica(benchmark::State& state) {
    const int n = int(state.range(0));
    Chiavi c;
    korb::StatiRicevitore stati;
    korb::StatiChiavi eventi(stati);
    // The keys are reset before the first answer, outside the timed loop.
    for (int16_t k = 1; k <= 8; ++k) eventi.ChiaveAzzerata(k);
    korb::CodaStringhe ricevuti;
    korb::InitCodaStringhe(ricevuti, korb::CapacitaCodaRicevuti, korb::CodaPiena::Cresce);
    const korb::DestinoRisposta d{1, ricevuti, stati, eventi};
    // Both answers are built beforehand and differ only in the variant byte.
    const QByteArray risposte[2] = {Risposta(n, 0), Risposta(n, 1)};
    int i = 0;
    for (auto _ : state) {
        // The low bit of i picks variant 0, 1, 0, 1 and so on. The queue is emptied within the
        // same pass, so draining is timed too and the next answer finds no leftovers.
        korb::DecodificaRispostaPAL(risposte[i++ & 1], d, c, kCodici);
        while (ricevuti.NumVoci > 0) benchmark::DoNotOptimize(korb::PescaDaCoda(ricevuti));
    }
    // Items are records, not answers: with an argument of 8 one pass counts as 8.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Risposta_Decodifica)->Arg(1)->Arg(8);

} // namespace

BENCHMARK_MAIN();
