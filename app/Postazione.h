#pragma once
// The workstation: the composition root that creates the owners of every table in start-up
// order, hands each the references it needs, runs the start-up sequence and drives the main
// tick. Stage 1 is the backdrop, stage 2 the load of the main window (Carica), stage 3 the
// one-shot start timer (start_Timer).
#include "base/PilaFinestre.h"
#include "app/Sostituti.h"
#include "app/TickPrincipale.h"
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/Schermo.h"
#include "base/StatoPostazione.h"
#include "base/Suoni.h"
#include "archive/DatabaseEventi.h"
#include "events/CodaAck.h"
#include "events/FlagChiavi.h"
#include "events/finestre/IconeGenerali.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/Ricezione.h"
#include "events/StringaEvento.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/BindingPeriferiche.h"
#include "lines/CodaStringhe.h"
#include "lines/CodiciFrame.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Temporizzatore.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace korb {

class Bianco;
class DescrizioniEventi;
class DispatchEventi;
class StampaEventi;
class frmAck;
class ChiaviLinee;
class ComandiDiretti;
class DecodificaEventi;
class FrmComm;
class FrmRicezione;
class StatiChiavi;
class MenuPrincipale;
class LinkLineeReali;
class PalHandler;
class RegistroEventi;
class clsLinkDiretto;
class clsLinkRete;
class clsLinkTalvane;
class frmbase;
class AzioniComandi;
class ComandiInCoda;
class MittenteLinee;
class ModelloComandi;
class frmComandi;
class frmMsg;
class FrmConferma;
class FrmInfo;
class Sirena;
class Suono;

class Postazione {
public:
    struct Opzioni {
        QString PercorsoConfig;                              // the current folder at start
        std::function<void(const QString&)> erroreFatale;    // message shown before the program ends
        std::function<void()> termina;                       // ends the program
        bool mostraFinestre = true;
    };

    explicit Postazione(Opzioni opzioni);
    ~Postazione();

    // Stage 1 and 2: the backdrop, then the main window and its load. False when the program
    // must end at once (the events database could not be opened).
    bool Avvia();
    // Stage 3: the one-shot start timer's event.
    void start_Timer();
    // The system asks the program to end (a signal at logout or shutdown): the exit of the
    // main menu without its confirmation dialog. Asked again during a deferred exit, or while
    // the main tick is stopped, the program ends at once, in the same order.
    void RichiestaUscita();
    // Labels the main windows in the current language and fills the event-type names.
    void RefreshVersione();
    // The language menu.
    void ScegliLingua(int16_t lingua);

    // Flags of the start-up sequence and of the run.
    StatoPostazione stato;
    int IntervalloComandi = 0;   // command timer of the lines, ms
    QString FileGuida;

    // Owners, in the order start-up creates them.
    Impostazioni impostazioni;
    std::unique_ptr<Configurazione> cfg;
    std::unique_ptr<ConfigurazioneLinee> linee;
    std::unique_ptr<DatabasePeriferiche> periferiche;
    std::unique_ptr<DatabaseEventi> eventi;
    std::unique_ptr<VistaLineeConfigurazione> vistaLinee;
    ServiziListePeriferiche serviziListe;   // the panel list window and the network announce through it
    class ServiziChiaviPostazione : public ServiziChiavi {
    public:
        explicit ServiziChiaviPostazione(Postazione& p) : p_(p) {}
        void RipristinoLinea(int16_t chiave) override {
            if (p_.flag) p_.flag->RipristinoLinea(chiave);
        }
        void LoadEnquireLista(int16_t linea) override;
        void SetIntervalloTick(int16_t linea) override;
        void AggiornaPerifericheRicezione() override {
            if (!p_.ricezione) return;
            p_.ricezione->LoadListaPerifericheFiltro(Ricezione::FiltroTutte);
            p_.ricezione->SetStatoIconeRicezione();
        }
        int16_t MappaFinestraTop() const override { return p_.pila.MappaFinestraTop(); }

    private:
        Postazione& p_;
    };
    ServiziChiaviPostazione serviziChiavi{*this};   // lines, reception window, maps and rules hear of key changes
    NotificheEventi notifiche;   // the event engine's change notices, which every view subscribes to
    std::unique_ptr<ListePeriferiche> liste;
    std::unique_ptr<AccessoListeConfigurazione> accessoListe;
    std::unique_ptr<TabellaChiavi> chiavi;
    // The keys' event state (the event engine's) and what the receiver bus keeps of each key.
    StatiRicevitore statiRicevitore;
    std::unique_ptr<StatiChiavi> stati;
    std::unique_ptr<FlagChiavi> flag;
    TabellaFiltri FiltriEventi;
    std::unique_ptr<Suoni> suoni;
    // The sound player and the siren; the siren window is made when the siren is first
    // switched off, at start, and kept for the whole run.
    std::unique_ptr<Suono> suono;
    std::unique_ptr<Sirena> sirena;
    // The general state pictures of the event windows (the icon catalogue replaces them).
    std::unique_ptr<IconeGenerali> icone = std::make_unique<IconeGenerali>();
    NomiEventi nomi;
    PilaFinestre pila;
    Schermo schermo;
    CodiciFrame codici;
    CodaStringhe CodaGiroMappe, CodaRichiestePassword;
    CodaEventi codaEventi;
    // The active-event lists and the reception window's model (its window is made with it
    // and kept for the whole run).
    ServiziListeEventi serviziListeEventi;
    std::unique_ptr<ListeEventi> listeEventi;
    std::unique_ptr<Ricezione> ricezione;
    // Event dispatch, with the acknowledgement queue (and its window, opened by the main tick)
    // and the print queue it fills.
    ServiziAck serviziAck;
    std::unique_ptr<DescrizioniEventi> descrizioni;
    std::unique_ptr<StampaEventi> stampaEventi;
    std::unique_ptr<CodaAck> codaAck;
    std::unique_ptr<DispatchEventi> dispatch;
    // The link components (shared objects), the line service with the receiver-bus handler
    // and its command records, and the decoder that the lines hand their records to.
    std::unique_ptr<clsLinkRete> LinkRete;
    std::unique_ptr<clsLinkDiretto> LinkDiretto;
    std::unique_ptr<clsLinkTalvane> LinkTalvane;
    std::unique_ptr<FrmComm> comm;
    std::unique_ptr<ComandiDiretti> comandi;
    std::unique_ptr<PalHandler> pal;
    std::unique_ptr<RegistroEventi> registro;
    std::unique_ptr<DecodificaEventi> decodifica;
    // The command queues' strings and the exclusion queue, the command window's actions on its
    // key and the window's model (its window is made with it and kept for the whole run).
    std::unique_ptr<MittenteLinee> mittenteComandi;
    std::unique_ptr<ComandiInCoda> comandiInCoda;
    std::unique_ptr<AzioniComandi> azioniComandi;
    std::unique_ptr<ModelloComandi> modelloComandi;

    frmbase* finestra() const { return frmbase_.get(); }
    FrmRicezione* finestraRicezione() const { return frmRicezione_.get(); }
    frmComandi* finestraComandi() const { return frmComandi_.get(); }
    // The acknowledgement window while it is open.
    frmAck* finestraAck() const;
    MenuPrincipale* menu() const { return menu_.get(); }
    // The event pop-up, the confirmation dialog and the information window, made on first use.
    frmMsg& Popup();
    FrmConferma& Conferma();
    FrmInfo& Info();
    Bianco* sfondo() const { return bianco_.get(); }
    Temporizzatore& start() { return start_; }
    Temporizzatore& Tick() { return tick_; }
    TickPrincipale& tickPrincipale() { return tickPrincipale_; }

    // The operators' rights and session, until the operators exist.
    DirittiSenzaOperatori diritti{[this](int16_t k) {
        const Chiave* C = chiavi && k >= 1 && k <= chiavi->NumChiavi() ? chiavi->chiave(k) : nullptr;
        return C && C->IdxSeriale > 0;
    }};
    SessioneSenzaOperatori sessione;

private:
    class Servizi;
    class ServiziDispatchPostazione;
    class ConfermaPostazione;
    class ServiziRicezionePostazione;
    class ServiziMenuPostazione;
    class ServiziLineePostazione;
    class RicevitorePostazione;
    class DecodificaPostazione;
    class DecodificatoreLineePostazione;
    Esito CreaLinee();
    class FinestraComandiPostazione;
    Esito CreaComandi();
    void Carica();
    void InitPercorsi();
    // The end of the program, from every exit: the events rows that wait get their last
    // attempt and then the recovery file; then the program ends. Once.
    void TerminaProgramma();
    void NascondiVociRiservate();

    Opzioni opzioni_;
    std::unique_ptr<Bianco> bianco_;
    std::unique_ptr<frmbase> frmbase_;
    std::unique_ptr<Servizi> servizi_;
    std::unique_ptr<ServiziDispatchPostazione> serviziDispatch_;
    QPointer<frmAck> frmAck_;
    std::unique_ptr<ConfermaPostazione> serviziConferma_;
    std::unique_ptr<ServiziRicezionePostazione> serviziRicezione_;
    std::unique_ptr<ServiziMenuPostazione> serviziMenu_;
    std::unique_ptr<FrmRicezione> frmRicezione_;
    std::unique_ptr<MenuPrincipale> menu_;
    std::unique_ptr<frmMsg> popup_;
    std::unique_ptr<FrmConferma> conferma_;
    std::unique_ptr<FrmInfo> info_;
    std::unique_ptr<ServiziLineePostazione> serviziLinee_;
    std::unique_ptr<RicevitorePostazione> ricevitore_;
    std::unique_ptr<DecodificaPostazione> serviziDecodifica_;
    std::unique_ptr<DecodificatoreLineePostazione> decodificatore_;
    std::unique_ptr<ChiaviLinee> chiaviLinee_;
    std::unique_ptr<LinkLineeReali> linkLinee_;
    std::unique_ptr<FinestraComandiPostazione> serviziComandi_;
    std::unique_ptr<frmComandi> frmComandi_;
    TickPrincipale tickPrincipale_;
    Temporizzatore start_;
    Temporizzatore tick_;
    bool caricaFallita_ = false;
    bool terminato_ = false;
};

} // namespace korb
