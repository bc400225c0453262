#pragma once
// The module of the event engine: the keys' event state and flags, the active-event lists
// and the change notices they send (NotificheEventi, which every view subscribes to), the
// event queue, the siren, the reception window's model, event dispatch with the
// acknowledgement and print queues it fills, the events-table writer of the panels, the
// decoder of received records, and the command queues with the command window's actions and
// model, and the forwarding of events to the terminals. It owns them, made at their start-up
// steps, registers the event, forwarding and print queues with the main tick, and provides the seams the others call: the key table's notices
// (EventiChiavi), the lines' side of the engine (DecodificatoreLinee, EventiRicevitore, and
// VistaEventiChiavi for the receiver bus), the reception and command windows as dispatch
// reaches them (VistaRicezione, FinestraComandi) and the repeated beep (SegnaleCiclico). The
// windows that show these models are made by the event windows' module.
#include "base/Modulo.h"
#include "base/ServiziCoda.h"
#include "events/AzioniComandi.h"
#include "events/CodaAck.h"
#include "events/ComandiFamiglia.h"
#include "events/ComandiInCoda.h"
#include "events/DecodificaEventi.h"
#include "events/DescrizioniEventi.h"
#include "events/DisabilitazioneZone.h"
#include "events/DispatchEventi.h"
#include "events/FiltroListe.h"
#include "events/FlagChiavi.h"
#include "events/InoltroTerminali.h"
#include "events/ListeEventi.h"
#include "events/ModelloComandi.h"
#include "events/ModelloDisabilita.h"
#include "events/ModelloEsclusione.h"
#include "events/ModelloPEsclusione.h"
#include "events/ModelloWalkTest.h"
#include "events/NomiValoriFamiglia.h"
#include "events/NotificheEventi.h"
#include "events/RegistroEventi.h"
#include "events/RicaricaPeriferica.h"
#include "events/Ricezione.h"
#include "events/ServiziFinestre.h"
#include "events/Sirena.h"
#include "events/StampaEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "events/WalkTest.h"
#include "lines/ComandiDiretti.h"
#include "lines/ServiziLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/NomiTipiSensore.h"
#include "platform/Coda.h"
#include "platform/Esito.h"

#include <memory>
#include <optional>

namespace korb {

class ModuloBase;
class ModuloLinee;
class ModuloPeriferiche;
class RegoleAutomatiche;
class ScrittoreEventi;
class ServiziViste;
class Suono;
class VisteRicezione;

class ModuloEventi : public Modulo,
                     public EventiChiavi,
                     public DecodificatoreLinee,
                     public EventiRicevitore,
                     public VistaEventiChiavi,
                     public VistaRicezione,
                     public FinestraComandi,
                     public ServiziAzioniComandi,
                     public ServiziComandi,
                     public SegnaleCiclico {
public:
    struct Collegamenti {
        ModuloBase& base;                 // parameters, filters, sounds, names
        StatoPostazione& stato;
        ModuloPeriferiche& periferiche;   // the key table and the panel lists
        ModuloLinee& linee;               // the lines' run-time state, senders and codes
        RegistroCode& code;               // the main tick's queues
        ServiziPila& pila;
        ServiziDiritti& diritti;
        ArchivioVerbali& verbali;
        ServiziViste& viste;
        VisteRicezione& visteRicezione;
        ServiziListeEventi& visteListe;
        const NomiTipiSensore& tipiSensore;   // the sensor-type names of the event texts
        FinestraMultipli& multipli;
        FinestraTelecomandi& telecomandi;
        RegoleAutomatiche& regole;
        Avvisi& avvisi;
    };

    ModuloEventi();
    ~ModuloEventi() override;
    ModuloEventi(const ModuloEventi&) = delete;
    ModuloEventi& operator=(const ModuloEventi&) = delete;

    // Registers the event and print queues with the main tick.
    void Collega(Collegamenti c);

    // Start-up steps, in their order.
    // The sound player and the siren, switched off.
    void CreaSirena();
    // The keys' event state, following the key table, the active-event lists and the key
    // flags over them.
    void CreaFlag();
    // The reception window's model; loaded by CaricaRicezione once its window exists.
    void CreaRicezione();
    void CaricaRicezione();
    // Dispatch, with the acknowledgement and print queues it fills.
    void CreaDispatch(ScrittoreEventi* eventi);
    // The panel events writer and the decoder, over the lines' run-time state, and the
    // forwarding of dispatched events to the terminals over the lines' links.
    void CreaDecodifica(ScrittoreEventi* eventi);
    // The command queue over the lines' senders, the command window's actions and model.
    Esito CreaComandi();
    void SvuotaCodaEventi() { codaEventi.svuota(); }
    void ResetStati();

    bool ProntoChiusura() override { return true; }
    // EventiChiavi
    void RipristinoLinea(int16_t chiave) override;
    void AggiornaPerifericheRicezione() override;
    // DecodificatoreLinee
    void Decodifica(int16_t linea, const QByteArray& record) override;
    void PescaComando(int16_t linea) override;
    void RipristinaEsitiChiamata(int16_t chiave) override;
    int PostiLiberiCodaEventi() const override { return codaEventi.PostiLiberi(); }
    // EventiRicevitore
    void NuovoComandoInCoda(int16_t k, int16_t codice, int16_t parametro) override;
    void RegComandoOperatore(int16_t k, int16_t codice, int32_t parametro, const QByteArray& operatore,
                             int16_t postazione) override;
    void RegComandoSettore(int16_t k, int16_t f1, int16_t f3, int16_t f4, const QByteArray& operatore,
                           int16_t postazione) override;
    // VistaEventiChiavi: a key without state reads as neutral.
    bool StatoPendente(int16_t chiave) const override { return stati && stati->StatoPendente(chiave); }
    bool EventoAttivo(int16_t chiave, int16_t tipo) const override { return stati && stati->EventoAttivo(chiave, tipo); }
    int16_t ContaRipristino10(int16_t chiave) const override { return stati ? stati->ContaRipristino10(chiave) : int16_t(0); }
    void StatoDaRileggere(int16_t chiave) override {
        if (stati) stati->StatoDaRileggere(chiave);
    }
    // VistaRicezione
    bool RicezioneVisibile() const override { return ricezione && ricezione->Visibile(); }
    void MostraRicezione() override;
    void SetStatoIconeRicezione() override;
    // FinestraComandi
    bool ComandiDisponibile() const override { return modelloComandi != nullptr; }
    bool ComandiAperto() const override { return modelloComandi && modelloComandi->ComandiAperto(); }
    int16_t PerifericaComandi() const override;
    void SetBottoniComandi() override;
    bool CaricaComandi(int16_t chiave) override;
    // ServiziAzioniComandi: the zone-disabling and both exclusion windows are the engine's
    // own, there once their windows are made.
    bool Disponibile(AzioneFinestra a) const override;
    bool MostraEsclusione() override { return modelloEsclusione && modelloEsclusione->Carica(); }
    bool MostraDisabilita() override { return modelloDisabilita && modelloDisabilita->Carica(); }
    bool MostraPEsclusione(int16_t modo) override;
    void ImpostaPerifericheFinestre(int16_t chiave) override;
    // ServiziComandi: the zone-exclusion window's selection.
    std::vector<int16_t> PrendiZoneSelezionate() override;
    // SegnaleCiclico
    void CicloPrincipale(int contatoreCicli) override;

    CodaEventi codaEventi;
    NotificheEventi notifiche;   // the engine's change notices, which every view subscribes to
    std::unique_ptr<StatiChiavi> stati;
    std::unique_ptr<FlagChiavi> flag;
    std::unique_ptr<Suono> suono;
    std::unique_ptr<Sirena> sirena;
    std::unique_ptr<ListeEventi> listeEventi;
    std::unique_ptr<Ricezione> ricezione;
    std::unique_ptr<DescrizioniEventi> descrizioni;
    std::unique_ptr<StampaEventi> stampaEventi;
    std::unique_ptr<CodaAck> codaAck;
    std::unique_ptr<DispatchEventi> dispatch;
    std::unique_ptr<RegistroEventi> registro;
    std::unique_ptr<WalkTest> walkTest;           // the keys' walk tests, fed by the filter
    std::unique_ptr<FiltroListe> filtro;
    std::unique_ptr<DisabilitazioneZone> disabilitazione;   // zones disabled in the supervisor
    std::unique_ptr<RicaricaPeriferica> ricarica;   // a panel changed on another station
    Coda CodaValoriAnalogici;   // the analog-value reports, shown by the analog-value window
    std::unique_ptr<NomiValoriFamiglia> nomiValori;   // zone names and analog values of panel-family records
    std::unique_ptr<DecodificaEventi> decodifica;
    std::unique_ptr<ComandiFamiglia> famiglia;   // the panel-family commands' sender
    std::unique_ptr<InoltroTerminali> inoltro;
    std::unique_ptr<MittenteLinee> mittenteComandi;
    std::unique_ptr<ComandiInCoda> comandiInCoda;
    std::unique_ptr<AzioniComandi> azioniComandi;
    std::unique_ptr<ModelloComandi> modelloComandi;
    // The walk-test window's model (its keyed opening, Apri, is the map's and the pop-up's)
    // and the zone-disabling window's.
    std::unique_ptr<ModelloWalkTest> modelloWalkTest;
    std::unique_ptr<ModelloDisabilita> modelloDisabilita;
    std::unique_ptr<ModelloEsclusione> modelloEsclusione;   // the zone-exclusion window's rules
    std::unique_ptr<ModelloPEsclusione> modelloPEsclusione;   // the modular-panel exclusion window's

private:
    // One event of CodaEventi per tick, while dispatch exists.
    class CodaDispatch : public ServizioCoda {
    public:
        explicit CodaDispatch(ModuloEventi& m) : m_(m) {}
        bool HaLavoro(int16_t) const override { return m_.dispatch && m_.codaEventi.NumVoci() > 0; }
        bool Servi() override;

    private:
        ModuloEventi& m_;
    };
    // The event printer: after more than 10 idle ticks, or at once past 50 lines.
    class CodaStampa : public ServizioCoda {
    public:
        explicit CodaStampa(ModuloEventi& m) : m_(m) {}
        bool HaLavoro(int16_t tickInattivi) const override;
        bool Servi() override { return !m_.stampaEventi || m_.stampaEventi->PescaStampa(); }

    private:
        ModuloEventi& m_;
    };

    // The events to forward to the terminals: eight per turn, in the turns no event waits.
    class CodaInoltro : public ServizioCoda {
    public:
        explicit CodaInoltro(ModuloEventi& m) : m_(m) {}
        bool HaLavoro(int16_t) const override { return m_.inoltro && m_.dispatch && m_.dispatch->CodaTerminali.Conta() > 0; }
        bool Servi() override {
            m_.inoltro->PescaEventiTerminali();
            return true;
        }

    private:
        ModuloEventi& m_;
    };

    std::optional<Collegamenti> c_;
    CodaDispatch codaDispatch_{*this};
    CodaInoltro codaInoltro_{*this};
    CodaStampa codaStampa_{*this};
};

} // namespace korb
