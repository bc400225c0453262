// Event dispatch with the active-event lists already holding many rows, as after a burst of
// alarms that nobody has restored yet: one alarm and its restore (the restore finds the most
// recent row), and the restore of a type the key has no row of (every row is looked at). A
// main tick takes one event, so each must stay far below one tick.
#include "app/shared/Configurazione.h"
#include "app/shared/Filtri.h"
#include "app/shared/NomiEventi.h"
#include "app/shared/Suoni.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/ListeEventi.h"
#include "events/ServiziEventi.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Coda.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "platform/Testi.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace korb;

const QByteArray kOra("10:1502032024");
constexpr int kChiavi = 100;

// 100 panels of 20 zones on one receiver-bus line (keys 1..100), the lists filled with `righe`
// open-zone, exclusion and alarm rows spread over the keys.
struct Postazione {
    explicit Postazione(int righe)
        : cfg(dir.path(), impostazioni), vista(cfg), database(dir.path(), 1, impostazioni),
          liste(vista, database, serviziListe, nullptr, Orologio::sistema()), chiavi(liste, vista, database, servizi),
          configurazione(dir.path()), suoni(configurazione), sirena(suono, suoni),
          listeEventi(chiavi, liste, nomi, suoni, Testi::istanza(), serviziListeEventi),
          codaAck(chiavi, liste, nomi, codaEventi, nullptr, serviziAck),
          dispatch(codaEventi, listeEventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste, vista,
                   ricezione, viste) {
        cfg.WKS.IdHi = 1;
        cfg.WKS.tipoWKS = 1;
        Seriale L;
        L.tipo = QStringLiteral("PAL");
        L.schedini.ridimensiona(kChiavi);
        L.numSchedini = kChiavi;
        for (int s = 1; s <= kChiavi; ++s) L.schedini[s].IdScheda = int16_t(s);
        cfg.Seriali.aggiungi(L);
        for (int s = 1; s <= kChiavi; ++s) {
            Periferica P;
            P.ServId = 1;
            P.CodPeriferica = int16_t(s);
            P.Descrizione = QStringLiteral("Centrale %1").arg(s);
            NewSensore(20, P);
            chiavi.NewKey(1, int16_t(s), 0, P);
        }
        Testi::istanza().Init(650, dir.path());
        nomi.LoadNomiEventi(Testi::istanza());
        DefaultFiltri(filtri);
        Impostazioni imp;
        imp.imposta(QStringLiteral("Stampante1"), QStringLiteral("file:stampa1.txt"));
        stampa.ImpostaCartellaDati(dir.path());
        stampa.ImpostaImpostazioni(imp);
        const int16_t tipi[] = {3, 10, 12};
        for (int i = 0; i < righe; ++i)
            listeEventi.AddEventoInLista(kOra, int16_t(i % kChiavi + 1), tipi[i % 3], int16_t(i / kChiavi % 20 + 1), 0);
    }
    void pesca(char tipo, int tipoEvento, int chiave, int zona, int aux) {
        codaEventi.AddEventoInCoda(tipo == 'R' ? QByteArrayView() : QByteArrayView(kOra), tipo, chiave, tipoEvento, zona, aux);
        dispatch.PescaEvento();
        codaStampa.Pesca();
    }

    QTemporaryDir dir;
    Impostazioni impostazioni;
    ConfigurazioneLinee cfg;
    VistaLineeConfigurazione vista;
    DatabasePeriferiche database;
    ServiziChiavi servizi;
    ServiziListePeriferiche serviziListe;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    Configurazione configurazione;
    Suoni suoni;
    SuonoSilenzioso suono;
    Sirena sirena;
    NomiEventi nomi;
    TabellaFiltri filtri;
    ServiziListeEventi serviziListeEventi;
    ListeEventi listeEventi;
    CodaEventi codaEventi;
    ServiziAck serviziAck;
    CodaAck codaAck;
    Coda codaStampa;
    Stampa stampa;
    ServiziEventi ricezione;
    ServiziDispatch viste;
    DispatchEventi dispatch;
};

// A zone alarm listed, then its zone restore: two events per iteration.
void BM_PescaEvento_AllarmeERipristino(benchmark::State& state) {
    Postazione p(int(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        k = k % kChiavi + 1;
        p.pesca('N', 12, k, 7, 0);
        p.pesca('R', 12, k, 7, 7);
    }
    if (p.listeEventi.NumRighe() != state.range(0)) state.SkipWithError("the lists changed size");
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PescaEvento_AllarmeERipristino)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The restore of a panel fault the key never had: every row is compared.
void BM_PescaEvento_RipristinoSenzaRighe(benchmark::State& state) {
    Postazione p(int(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        k = k % kChiavi + 1;
        p.pesca('R', 9, k, 0, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PescaEvento_RipristinoSenzaRighe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
