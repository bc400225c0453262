// Event dispatch with the active-event lists already holding many rows, as after a burst of
// alarms that nobody has restored yet: one alarm and its restore (the restore finds the most
// recent row), and the restore of a type the key has no row of (every row is looked at). A
// main tick takes one event, so each must stay far below one tick. The alarm and its restore
// are timed twice: with the lists alone, and with the reception window shown (offscreen)
// over them, following every row and repainting once per event, as it does between ticks.
#include "bench/ServerBanco.h"

#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/StatoPostazione.h"
#include "base/Suoni.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/FlagChiavi.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/Ricezione.h"
#include "events/finestre/FrmRicezione.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "events/VisteEventiChiave.h"
#include "platform/Coda.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "platform/Testi.h"
#include "tests/support/Neutri.h"
#include "views/CatalogoIcone.h"

#include <QApplication>
#include <memory>

namespace {

using namespace korb;

const QByteArray kOra("10:1502032024");
constexpr int kChiavi = 100;

// The reception window as dispatch reaches it, once it is there.
class RicezioneBanco : public VistaRicezione {
public:
    bool RicezioneVisibile() const override { return ricezione && ricezione->Visibile(); }
    void MostraRicezione() override {
        if (ricezione) ricezione->Mostra();
    }
    void SetStatoIconeRicezione() override {
        if (ricezione) ricezione->SetStatoIconeRicezione();
    }
    Ricezione* ricezione = nullptr;
};

// 100 panels of 20 zones on one receiver-bus line (keys 1..100), the lists filled with `righe`
// open-zone, exclusion and alarm rows spread over the keys.
struct Postazione : bench::ServerBanco {
    explicit Postazione(int righe)
        : configurazione(dir.path()), suoni(configurazione), sirena(suono, suoni),
          listeEventi(chiavi, liste, nomi, suoni, Testi::istanza(), icone, visteNeutre, notifiche),
          codaAck(chiavi, liste, nomi, codaEventi, nullptr, {operatori, sostituti.archivio}),
          dispatch({codaEventi, listeEventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste, vista,
                    vistaRicezione, stato, lineeNeutre, visteNeutre, comandiNeutra,
                    sostituti.finestreEventi, sostituti.dispositivi, regole, avvisi}) {
        stato.AvvisiSospesi = false;
        linea(TipoLinea::PAL, bench::Schede(1, kChiavi));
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
        if (finestra) QCoreApplication::processEvents();   // the window lays its rows out and repaints
    }
    // The reception window over the lists, listing every panel, shown.
    void mostraFinestra() {
        flag = std::make_unique<FlagChiavi>(chiavi, stati, codaEventi, notifiche, listeEventi);
        ricezione = std::make_unique<Ricezione>(
            chiavi, stati, liste, vista, listeEventi, *flag, notifiche, Orologio::sistema(),
            ServiziRicezione{stato, lineeNeutre, visteNeutre, comandiNeutra, sostituti.finestreEventi,
                             sostituti.dispositivi, operatori, sirena, pila, avvisi});
        ricezione->LoadListaPerifericheFiltro(Ricezione::FiltroTutte);
        icone.InitIcone();
        for (int16_t i = 0; i <= GetMaxIcona(insiemi::Mappa); ++i)
            icone.loaddefaulticona(insiemi::Mappa, icone.ListaIconeMappa, i);
        finestra = std::make_unique<FrmRicezione>(*ricezione, icone);
        finestra->resize(900, 560);
        vistaRicezione.ricezione = ricezione.get();
        ricezione->Mostra();
        QCoreApplication::processEvents();
    }

    Configurazione configurazione;
    Suoni suoni;
    SuonoSilenzioso suono;
    Sirena sirena;
    NomiEventi nomi;
    TabellaFiltri filtri;
    NotificheEventi notifiche;
    CatalogoIcone icone;   // the built-in pictures and no sensor-type names
    ListeEventi listeEventi;
    CodaEventi codaEventi;
    CodaAck codaAck;
    Coda codaStampa;
    Stampa stampa;
    RicezioneBanco vistaRicezione;
    StatoPostazione stato;
    bench::RegoleNeutre regole;
    test::LineeNeutre lineeNeutre;   // no terminal lines; the network does not forward
    test::FinestraComandiNeutra comandiNeutra;
    test::AvvisiNeutri avvisi;
    DispatchEventi dispatch;
    std::unique_ptr<FlagChiavi> flag;
    std::unique_ptr<Ricezione> ricezione;
    std::unique_ptr<FrmRicezione> finestra;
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

// The same with the reception window shown: its list follows each row through the list model.
void BM_PescaEvento_FinestraAllarmeERipristino(benchmark::State& state) {
    Postazione p(int(state.range(0)));
    p.mostraFinestra();
    int k = 0;
    for (auto _ : state) {
        k = k % kChiavi + 1;
        p.pesca('N', 12, k, 7, 0);
        p.pesca('R', 12, k, 7, 7);
    }
    if (p.listeEventi.NumRighe() != state.range(0) || !p.finestra->isVisible())
        state.SkipWithError("the lists changed size or the window is not shown");
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PescaEvento_FinestraAllarmeERipristino)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with the panel card and the site map of the events' key open over the lists: both
// models follow every row of their key (100 of the 10,000) and the rows of the others.
void BM_PescaEvento_SchedaMappaAllarmeERipristino(benchmark::State& state) {
    Postazione p(int(state.range(0)));
    ModelloEventiChiave scheda(p.listeEventi, p.notifiche);
    ModelloEventiMappa mappa(p.listeEventi, p.notifiche);
    scheda.ImpostaChiave(1);
    mappa.ImpostaChiave(1);
    const int voci = scheda.NumVoci();
    for (auto _ : state) {
        p.pesca('N', 12, 1, 7, 0);
        p.pesca('R', 12, 1, 7, 7);
    }
    if (p.listeEventi.NumRighe() != state.range(0) || scheda.NumVoci() != voci || mappa.NumVoci() != voci || voci == 0)
        state.SkipWithError("the lists or the models changed size");
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PescaEvento_SchedaMappaAllarmeERipristino)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

// Widgets need the application object of the GUI; without a display they go offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return korb::bench::EseguiBenchmark<QApplication>(argc, argv);
}
