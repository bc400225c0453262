// Records per second along the alarm road inside the workstation, on one thread as it runs:
// a line's receive queue drained (PescaRicevuti), each record decoded (DecodificaEventi), the
// key's flags set or cleared and the event strings queued in CodaEventi. The records are put
// straight into the receive queue, so no port or link is timed.
//   - text records of a TCP station: an alarm at zone z ("E") and its restore ("R") in turn;
//   - status records of a receiver-bus panel: a zone in alarm and the panel at rest in turn,
//     so that every record is a change of status and runs the whole status decoding.
// Each runs with the archive left out (rows only counted) and with the events database of the
// data folder (ekorb.mdb, rollback journal, synchronous=FULL), where each alarm is one stored row.
#include "bench/ServerBanco.h"

#include "app/Installazione.h"
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/RigaEvento.h"
#include "base/StatoPostazione.h"
#include "archive/DatabaseEventi.h"
#include "events/DecodificaEventi.h"
#include "events/FiltroListe.h"
#include "events/WalkTest.h"
#include "events/FlagChiavi.h"
#include "events/RegistroEventi.h"
#include "events/StringaEvento.h"
#include "lines/ChiaviLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"
#include "tests/support/Neutri.h"

#include <memory>

namespace {

using namespace korb;

constexpr int LineaTCP = 1, LineaPAL = 2;
constexpr int Lotto = 64;   // records put in the queue before each drain

// Rows counted, not stored.
class ArchivioContato : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento&) override {
        ++righe;
        return true;
    }
    long righe = 0;
};

// The line service reaches the decoder, made after it, through this. No command is queued here.
class Inoltro : public DecodificatoreLinee {
public:
    explicit Inoltro(const CodaEventi& coda) : coda_(coda) {}
    void Decodifica(int16_t l, const QByteArray& r) override { d->Decodifica(l, r); }
    void PescaComando(int16_t) override {}
    void RipristinaEsitiChiamata(int16_t k) override { d->RipristinaEsitiChiamata(k); }
    int PostiLiberiCodaEventi() const override { return coda_.PostiLiberi(); }
    DecodificaEventi* d = nullptr;

private:
    const CodaEventi& coda_;
};

// The benchmark's lines carry no panel-family records.
class SenzaNomiValori : public ServiziDecodifica {
public:
    void ValoreAnalogico(int16_t, const EventoTLV&) override {}
    void NomeZona(int16_t, const EventoTLV&) override {}
};

// What the decoder tells and asks the line service; nothing else of the lines is reached.
class LineeStrada : public test::LineeNeutre {
public:
    void RispostaPannello(int16_t l, bool risponde) override { comm->RispostaPannello(l, risponde); }
    bool LineaSenzaRecord(int16_t l) const override {
        return comm->StatoSeriali.valido(l) && comm->StatoSeriali[l].codaRecord.NumVoci == 0;
    }
    FrmComm* comm = nullptr;
};

// A server (ServId 1) with a TCP line whose station 12 carries panel 23 (key 1) and a
// receiver-bus line whose board 3 carries panel 7 (key 2). The folder is made beside the
// working directory, not in /tmp, so that the archive writes meet the disk the data folder
// would be on.
struct Strada : bench::ServerBanco {
    // `altre` more panels on a third (receiver-bus) line, keys 3.., for the rows of the lists.
    explicit Strada(bool archivioReale, int altre = 0)
        : ServerBanco("bench_strada"), configurazione(dir.path()), motore(*this),
          flag(chiavi, stati, coda, motore.notifiche, motore.listeEventi), chiaviLinee(chiavi, liste, vista),
          rete(impostazioni), diretto(impostazioni), talvane(impostazioni), link(cfg, rete, diretto, talvane),
          comm({cfg, configurazione, stato, nomi,
                {finestra, dispositivi, reteNeutra, sostituti.simulazione},
                chiaviLinee, inoltro, link, codici, Orologio::sistema(), FrmComm::PorteReali(impostazioni)}) {
        cfg.WKS.IdLo = 2;
        linea(TipoLinea::TCP, {12});
        linea(TipoLinea::PAL, {3});
        Periferica P;
        P.ServId = 1;
        P.CodPeriferica = 23;
        chiavi.NewKey(LineaTCP, 1, 0, P);
        P.CodPeriferica = 7;
        chiavi.NewKey(LineaPAL, 1, 0, P);
        if (altre > 0) {
            const int16_t l = linea(TipoLinea::PAL, bench::Schede(1, int16_t(altre)));
            for (int16_t s = 1; s <= altre; ++s) {
                P.CodPeriferica = int16_t(100 + s);
                chiavi.NewKey(l, s, 0, P);
            }
        }
        for (int16_t k = 1; k <= chiavi.NumChiavi(); ++k) chiavi.ResetStatoKey(k);
        comm.InitStatoSeriali();
        if (archivioReale) {
            InstallaDatabase(dir.path());
            eventi = std::make_unique<DatabaseEventi>(dir.path(), 1);
            if (!eventi->InitDbEventi().ok()) eventi.reset();
        }
        registro = std::make_unique<RegistroEventi>(chiavi, liste, vista,
                                                    archivioReale ? static_cast<ScrittoreEventi*>(eventi.get()) : &contato,
                                                    Orologio::sistema());
        walkTest = std::make_unique<WalkTest>(
            WalkTest::Collegamenti{chiavi, liste, stati, flag, motore.notifiche, *registro, Orologio::sistema()});
        filtro = std::make_unique<FiltroListe>(
            FiltroListe::Collegamenti{motore.listeEventi, coda, chiavi, stati, flag, stato, *walkTest});
        decodifica = std::make_unique<DecodificaEventi>(DecodificaEventi::Collegamenti{
            chiavi, stati, liste, vista, flag, *registro, configurazione, stato, lineeStrada, codici,
            nomiValori, Orologio::sistema(), *filtro});
        inoltro.d = decodifica.get();
        lineeStrada.comm = &comm;
    }
    bool pronta(bool archivioReale) const { return !archivioReale || eventi; }
    // Puts the records in the line's receive queue, drains it and empties CodaEventi; the
    // strings that came out.
    int passa(int l, const QByteArray* record, int n) {
        CodaStringhe& c = comm.StatoSeriali[l].codaRicevuti;
        for (int i = 0; i < n; ++i) MettiInCoda(c, record[i]);
        comm.PescaRicevuti(l);
        int stringhe = 0;
        while (coda.NumVoci() > 0) {
            benchmark::DoNotOptimize(coda.Pesca());
            ++stringhe;
        }
        return stringhe;
    }

    Configurazione configurazione;
    StatoPostazione stato;
    NomiEventi nomi;
    test::FinestraLineeNeutra finestra;
    test::DispositiviNeutri dispositivi;
    test::ReteNeutra reteNeutra;
    LineeStrada lineeStrada;
    SenzaNomiValori nomiValori;
    CodaEventi coda;
    bench::MotoreEventi motore;
    FlagChiavi flag;
    ChiaviLinee chiaviLinee;
    clsLinkRete rete;
    clsLinkDiretto diretto;
    clsLinkTalvane talvane;
    LinkLineeReali link;
    CodiciFrame codici;
    Inoltro inoltro{coda};
    FrmComm comm;
    ArchivioContato contato;
    std::unique_ptr<DatabaseEventi> eventi;
    std::unique_ptr<RegistroEventi> registro;
    std::unique_ptr<WalkTest> walkTest;
    std::unique_ptr<FiltroListe> filtro;
    std::unique_ptr<DecodificaEventi> decodifica;
};

// Alarm and restore at zones 1..32, in turn.
std::vector<QByteArray> RecordTesto() {
    std::vector<QByteArray> r;
    for (int i = 0; i < Lotto; ++i) {
        const QByteArray zona = QByteArray::number(i / 2 + 1).rightJustified(3, '0');
        r.push_back("0120" + QByteArray(i % 2 == 0 ? "E" : "R") + "012" + zona + "14:0519122026");
    }
    return r;
}

// Zone 5 in alarm and the panel at rest, in turn: S, board 3, status byte 1, subunit 1, the
// second, third and fourth status bytes, the zone, E.
std::vector<QByteArray> RecordStato() {
    std::vector<QByteArray> r;
    const char allarme[] = {char(254), 0x03, 0x00, 0x01, 0x0B, 0x00, 0x07, 0x05, char(255)};
    const char riposo[] = {char(254), 0x03, 0x00, 0x01, 0x09, 0x1C, 0x00, 0x00, char(255)};
    for (int i = 0; i < Lotto; ++i) r.push_back(i % 2 == 0 ? QByteArray(allarme, 9) : QByteArray(riposo, 9));
    return r;
}

void Corsa(benchmark::State& state, int l, const std::vector<QByteArray>& record) {
    const bool archivio = state.range(0) != 0;
    Strada s(archivio);
    if (!s.pronta(archivio)) {
        state.SkipWithError("ekorb.mdb does not open");
        return;
    }
    long stringhe = 0;
    for (auto _ : state) stringhe += s.passa(l, record.data(), int(record.size()));
    if (s.comm.StatoSeriali[l].codaRicevuti.NumVoci != 0) state.SkipWithError("records left in the receive queue");
    if (stringhe == 0) state.SkipWithError("no event string came out");
    state.SetItemsProcessed(state.iterations() * int64_t(record.size()));
    state.counters["stringhe/record"] = double(stringhe) / double(state.iterations() * int64_t(record.size()));
    state.SetLabel(archivio ? "with ekorb.mdb" : "archive left out");
}

void BM_Strada_RecordTesto(benchmark::State& state) { Corsa(state, LineaTCP, RecordTesto()); }
BENCHMARK(BM_Strada_RecordTesto)->Arg(0)->Arg(1)->ArgName("archivio")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Strada_RecordStato(benchmark::State& state) { Corsa(state, LineaPAL, RecordStato()); }
BENCHMARK(BM_Strada_RecordStato)->Arg(0)->Arg(1)->ArgName("archivio")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The lists hold `righe` active rows spread over keys 3.. (open zones, exclusions, alarms),
// as after a burst nobody restored: every alarm of the status records asks the duplicate
// filter, which must cost the same with the rows as without.
void BM_Strada_StatoConRighe(benchmark::State& state) {
    constexpr int Altre = 999;
    Strada s(false, Altre);
    const int righe = int(state.range(0));
    const int16_t tipi[] = {3, 10, 12};
    for (int i = 0; i < righe; ++i)
        s.motore.listeEventi.AddEventoInLista("10:1502032024", int16_t(3 + i % Altre), tipi[i % 3], int16_t(i / Altre % 20 + 1), 0);
    const std::vector<QByteArray> record = RecordStato();
    long stringhe = 0;
    for (auto _ : state) stringhe += s.passa(LineaPAL, record.data(), int(record.size()));
    if (s.motore.listeEventi.NumRighe() != righe) state.SkipWithError("the lists changed size");
    if (stringhe == 0) state.SkipWithError("no event string came out");
    state.SetItemsProcessed(state.iterations() * int64_t(record.size()));
}

BENCHMARK(BM_Strada_StatoConRighe)->Arg(0)->Arg(10000)->ArgName("righe")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

KORB_BENCHMARK_MAIN()
