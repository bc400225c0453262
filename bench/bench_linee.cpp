// Hot paths of the lines: building and reading data frames, and cutting records into fields.
#include "lines/ProtocolloFrame.h"
#include "lines/SuddivisioneRecord.h"

#include <benchmark/benchmark.h>

namespace {

// Building and checking share these codes, so a frame made by CreaFrameDati is checked under the
// codes it was written with.
const korb::CodiciFrame kCodici;
// A fixed moment in place of the clock, so the decoder that takes the current time gets the same
// input on each run.
const QDateTime kAdesso(QDate(2026, 3, 14), QTime(10, 30));

// The panel's queue is initialised before the panel is moved into the table, whose first entry has
// index 1, and numPerif is set by hand to agree with the table.
korb::StatoSeriale LineaConPannello() {
    korb::StatoSeriale s;
    korb::PerifericaSeriale p;
    p.codScheda = 12;
    korb::InitCodaStringhe(p.coda, korb::CapacitaCodaPerif, korb::CodaPiena::Cresce);
    s.perif.aggiungi(std::move(p));
    s.numPerif = 1;
    return s;
}

// A frame of `range(0)` records built from the panel's queue.
void BM_Frame_Crea(benchmark::State& state) {
    const int n = int(state.range(0));
    korb::StatoSeriale s = LineaConPannello();
    for (auto _ : state) {
        // The queue is filled inside the timed loop, so the figure covers queueing n records as
        // well as building the frame.
        for (int i = 0; i < n; ++i) korb::MettiInCoda(s.perif[1].coda, "1E012003");
        // Cleared before each build so that all passes start from the same value.
        s.perif[1].reinvio = 0;
        benchmark::DoNotOptimize(korb::CreaFrameDati(s, 1, kCodici));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame_Crea)->Arg(1)->Arg(50);

// Checking and splitting a received frame of `range(0)` records.
void BM_Frame_Leggi(benchmark::State& state) {
    const int n = int(state.range(0));
    korb::StatoSeriale s = LineaConPannello();
    // These records have 20 characters, against 8 in BM_Frame_Crea, so the two benchmarks' rates
    // are not for equal payloads.
    for (int i = 0; i < n; ++i) korb::MettiInCoda(s.perif[1].coda, "1E012003103014032026");
    korb::CreaFrameDati(s, 1, kCodici);
    // The frame is built once, outside the timed loop; CreaFrameDati leaves it in the line state.
    const QByteArray frame = s.frameDaInviare;
    korb::FrameDatiLetto f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korb::VerificaChecksum(frame, kCodici));
        benchmark::DoNotOptimize(korb::ScomponiFrameDati(frame, f));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame_Leggi)->Arg(1)->Arg(50);

void BM_Record_Corto(benchmark::State& state) {
    const QByteArray r("0051E00710:3014032026");
    for (auto _ : state) benchmark::DoNotOptimize(korb::DecodificaEventoCorto(r));
}
BENCHMARK(BM_Record_Corto);

void BM_Record_DIR(benchmark::State& state) {
    const QByteArray r("P03040x2E01200710:3014032026");
    for (auto _ : state) {
        // Two decoders read the same record, so the time reported is their sum.
        benchmark::DoNotOptimize(korb::DecodificaEventoPAD(r));
        benchmark::DoNotOptimize(korb::DecodificaEventoPerLunghezza(r));
    }
}
BENCHMARK(BM_Record_DIR);

void BM_Record_Esadecimale(benchmark::State& state) {
    const QByteArray r("S030400A0B0C359910:3014032026");
    for (auto _ : state) benchmark::DoNotOptimize(korb::DecodificaValoreAnalogicoHex(r));
}
BENCHMARK(BM_Record_Esadecimale);

void BM_Record_TTV(benchmark::State& state) {
    const QByteArray r("A06012E012003103014032026Ingresso 3");
    for (auto _ : state) benchmark::DoNotOptimize(korb::DecodificaEventoTLV(r, true, 3, kAdesso));
}
BENCHMARK(BM_Record_TTV);

// Through the line's receive queue: taken by the line service, cut for the decoder.
void BM_Record_DallaCoda(benchmark::State& state) {
    korb::CodaStringhe q;
    korb::InitCodaStringhe(q, korb::CapacitaCodaRicevuti, korb::CodaPiena::Cresce);
    korb::EventoCorto e;
    for (auto _ : state) {
        // One record goes in and one comes out per pass, so the queue never builds up a backlog.
        korb::MettiInCoda(q, "0051E00710:3014032026");
        benchmark::DoNotOptimize(korb::DecodificaEventoCorto(korb::PescaDaCoda(q), e));
    }
}
BENCHMARK(BM_Record_DallaCoda);

} // namespace

BENCHMARK_MAIN();
