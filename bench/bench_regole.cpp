// One new zone event of a server through the event engine's automatic actions, with 10,000
// relay rules indexed: the rules in ascending key order (every rule a new, greater key) beside
// the same rules in random order. The index keeps its lookups to one search per key whatever
// the order, so the two stay close.
#include "bench/ServerBanco.h"
#include "devices/ModuloDispositivi.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "platform/Coda.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "base/Filtri.h"
#include "base/StatoPostazione.h"
#include "tests/support/Neutri.h"

#include <algorithm>
#include <random>

namespace korb {
namespace {

struct Neutri : MenuRelay, VistaRicezione {
    void MostraMenuRelay() override {}
    bool RicezioneVisibile() const override { return true; }
    void MostraRicezione() override {}
    void SetStatoIconeRicezione() override {}
};

struct Banco : bench::ServerBanco {
    explicit Banco(bool ordinate)
        : configurazione(dir.path()), suoni(configurazione), sirena(suono, suoni),
          listeEventi(chiavi, liste, nomi, suoni, Testi::istanza(), tipiSensore, visteNeutre, notifiche),
          codaAck(chiavi, liste, nomi, codaEventi, nullptr, {operatori, sostituti.archivio}),
          dispatch({codaEventi, listeEventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste, vista,
                    neutri, stato, lineeNeutre, visteNeutre, comandiNeutra, sostituti.finestreEventi,
                    sostituti.dispositivi, dispositivi, avvisi}) {
        linea(TipoLinea::PAL, bench::Schede(1, 1));
        Periferica P;
        P.ServId = 1;
        P.CodPeriferica = 1;
        NewSensore(20, P);
        chiavi.NewKey(1, 1, 0, P);
        dispositivi.Collega({neutri, sostituti.dispositivi, sostituti.telecamereAuto, sostituti.videoTapeAuto,
                             sostituti.dispositivi, [] { return int16_t(1); }, [] { return int16_t(1); },
                             [this] { return FontiRegole{&chiavi, &liste, &stati, &listeEventi}; }});
        SchedaIO S;
        S.Tipo = 3;
        S.NumPunti = NumPuntiTipo(3);
        ClearPuntiRelay(S);
        dispositivi.schede.ListaSchedeIO.aggiungi(std::move(S));
        // 10,000 rules of panels 2..999, sectors 0..8, sensors 1..: each key a different one,
        // none of them the event's; rule i + 1 has a greater key than rule i.
        std::vector<RegolaAuto> regole;
        for (int i = 0; regole.size() < 10000; ++i)
            regole.push_back({10, 0, int16_t(2 + i / 90), int16_t(i / 10 % 9), int16_t(1 + i % 10)});
        if (!ordinate) std::shuffle(regole.begin(), regole.end(), std::mt19937(7));
        // The event's own rule, indexed last.
        regole.push_back({10, 0, 1, 0, 5});
        PuntoRelay& R = dispositivi.schede.ListaSchedeIO[1].Punti[1];
        R.abilitato = -1;
        for (const RegolaAuto& x : regole) R.NumRegole = int16_t(R.Regole.aggiungi(x));
        dispositivi.CreaIndiceAutoRelay();
    }

    Configurazione configurazione;
    Suoni suoni;
    SuonoSilenzioso suono;
    Sirena sirena;
    NomiEventi nomi;
    TabellaFiltri filtri;
    NotificheEventi notifiche;
    bench::TipiSensoreSenzaNome tipiSensore;
    ListeEventi listeEventi;
    CodaEventi codaEventi;
    CodaAck codaAck;
    Coda codaStampa;
    Stampa stampa;
    Neutri neutri;
    StatoPostazione stato;
    test::LineeNeutre lineeNeutre;
    test::FinestraComandiNeutra comandiNeutra;
    test::AvvisiNeutri avvisi;
    ModuloDispositivi dispositivi{dir.path()};
    DispatchEventi dispatch;
};

void AzioneRegole(benchmark::State& state, bool ordinate) {
    Banco b(ordinate);
    for (auto _ : state) b.dispatch.AzioniAutomatiche(1, 10, 'N', 5);
    state.counters["nodi"] = b.dispositivi.NumNodi(Dispositivo::Relay);
}

void BM_RegoleInOrdine(benchmark::State& state) { AzioneRegole(state, true); }
void BM_RegoleCasuali(benchmark::State& state) { AzioneRegole(state, false); }
BENCHMARK(BM_RegoleInOrdine);
BENCHMARK(BM_RegoleCasuali);

} // namespace
} // namespace korb

KORB_BENCHMARK_MAIN()
