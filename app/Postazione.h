#pragma once
// The workstation: the composition root that creates the owners of every table in start-up
// order, hands each the references it needs, runs the start-up sequence and drives the main
// tick. Stage 1 is the backdrop, stage 2 the load of the main window (Carica), stage 3 the
// one-shot start timer (start_Timer).
#include "app/PilaFinestre.h"
#include "app/TickPrincipale.h"
#include "app/shared/Configurazione.h"
#include "app/shared/Filtri.h"
#include "app/shared/NomiEventi.h"
#include "app/shared/Schermo.h"
#include "app/shared/Suoni.h"
#include "archive/DatabaseEventi.h"
#include "events/FlagChiavi.h"
#include "events/ServiziEventi.h"
#include "events/StringaEvento.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/BindingPeriferiche.h"
#include "lines/CodaStringhe.h"
#include "lines/CodiciFrame.h"
#include "lines/ConfigurazioneLinee.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Temporizzatore.h"

#include <QString>
#include <functional>
#include <memory>

namespace korb {

class Bianco;
class frmbase;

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
    // Labels the main windows in the current language and fills the event-type names.
    void RefreshVersione();
    // The language menu.
    void ScegliLingua(int16_t lingua);

    // Flags of the start-up sequence (-1/0 in the original; true/false here).
    bool AvvisiSospesi = true;
    bool GiroMappeAttivo = false;
    bool ControlloArchivioAuto = false, RichiestaCreaStorico = false, RichiestaTravaso = false;
    bool EditSensoriAperto = false, ModificaMappaServer = false;
    bool PresenzaPAD = false, PresenzaTLV = false, PresenzaTTV = false;
    int32_t SogliaEventi = 0;
    bool ChiusuraInCorso = false;
    bool PostazioneTerminale = false;
    bool NessunDialogo = false;
    bool ElencoInCorso = false;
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

    private:
        Postazione& p_;
    };
    ServiziChiaviPostazione serviziChiavi{*this};   // lines, reception window, maps and rules hear of key changes
    ServiziEventi serviziEventi;                    // the windows the event engine updates
    std::unique_ptr<ListePeriferiche> liste;
    std::unique_ptr<AccessoListeConfigurazione> accessoListe;
    std::unique_ptr<TabellaChiavi> chiavi;
    std::unique_ptr<FlagChiavi> flag;
    TabellaFiltri FiltriEventi;
    std::unique_ptr<Suoni> suoni;
    NomiEventi nomi;
    PilaFinestre pila;
    Schermo schermo;
    CodiciFrame codici;
    CodaStringhe CodaGiroMappe, CodaRichiestePassword;
    CodaEventi codaEventi;

    frmbase* finestra() const { return frmbase_.get(); }
    Bianco* sfondo() const { return bianco_.get(); }
    Temporizzatore& start() { return start_; }
    Temporizzatore& Tick() { return tick_; }
    TickPrincipale& tickPrincipale() { return tickPrincipale_; }

    // Whether an operator is defined (the operator index is not empty).
    std::function<bool()> operatoriDefiniti = [] { return false; };

private:
    class Servizi;
    void Carica();
    void InitPercorsi();
    void NascondiVociRiservate();

    Opzioni opzioni_;
    std::unique_ptr<Bianco> bianco_;
    std::unique_ptr<frmbase> frmbase_;
    std::unique_ptr<Servizi> servizi_;
    TickPrincipale tickPrincipale_;
    Temporizzatore start_;
    Temporizzatore tick_;
    bool caricaFallita_ = false;
};

} // namespace korb
