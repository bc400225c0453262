#pragma once
// The workstation: the composition root. It constructs the subsystems' modules, connects each
// to the modules and seams it needs (the stand-ins of app/Sostituti.h for what is not built
// yet), and runs the start-up sequence by calling the modules' steps in its fixed order. It
// keeps the window stack, the main window and the main tick.
//
// Stage 1 is the backdrop, stage 2 the load of the main window (Carica), stage 3 the one-shot
// start timer (start_Timer).
#include "app/AvanzamentoFinestra.h"
#include "app/ModuloFrame.h"
#include "app/Sostituti.h"
#include "app/TickPrincipale.h"
#include "archive/ModuloArchivio.h"
#include "archive/finestre/ModuloFinestreArchivio.h"
#include "base/ModuloBase.h"
#include "base/PilaFinestre.h"
#include "base/RegistroFinestre.h"
#include "base/ServiziCoda.h"
#include "base/StatoPostazione.h"
#include "devices/ModuloDispositivi.h"
#include "events/ModuloEventi.h"
#include "events/finestre/ModuloFinestreEventi.h"
#include "lines/ModuloLinee.h"
#include "lines/finestre/ModuloFinestreLinee.h"
#include "network/ModuloRete.h"
#include "operators/ModuloOperatori.h"
#include "peripherals/ModuloPeriferiche.h"
#include "peripherals/finestre/ModuloFinestrePeriferiche.h"
#include "platform/Temporizzatore.h"
#include "views/ModuloViste.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace korb {

class Bianco;
class frmbase;

class Postazione {
public:
    struct Opzioni {
        QString PercorsoConfig;                              // the current folder at start
        std::function<void(const QString&)> erroreFatale;    // message shown before the program ends
        std::function<void(const QString&)> avviso;          // message shown without waiting, once started
        std::function<void()> termina;                       // ends the program
        bool mostraFinestre = true;
    };

    explicit Postazione(Opzioni opzioni);
    ~Postazione();
    Postazione(const Postazione&) = delete;
    Postazione& operator=(const Postazione&) = delete;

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

private:
    friend class SondaPostazione;   // the tests' view of the owners

    void Carica();
    void InitPercorsi();
    // The end of the program, from every exit: the events rows that wait get their last
    // attempt and then the recovery file; then the program ends. Once.
    void TerminaProgramma();

    Opzioni opzioni_;
    StatoPostazione stato_;
    PilaFinestre pila_;
    RegistroFinestre finestre_{pila_};
    RegistroCode code_;
    std::unique_ptr<Bianco> bianco_;
    std::unique_ptr<frmbase> frmbase_;

    // The modules, constructed in start-up order, and the stand-ins of what is not built.
    Sostituti sostituti_;
    ModuloBase base_;
    ModuloPeriferiche periferiche_;
    ModuloFinestrePeriferiche finestrePeriferiche_;
    ModuloLinee linee_;
    ModuloFinestreLinee finestreLinee_;
    ModuloEventi eventi_;
    ModuloFinestreEventi finestreEventi_;
    ModuloOperatori operatori_;
    ModuloViste viste_;
    ModuloDispositivi dispositivi_;
    AvanzamentoFinestra avanzamento_;
    ModuloRete rete_;
    ModuloArchivio archivio_;
    ModuloFinestreArchivio finestreArchivio_;
    ModuloFrame frame_;
    std::vector<Modulo*> moduli_;

    TickPrincipale tickPrincipale_;
    Temporizzatore start_;
    Temporizzatore tick_;
    QStringList avvisiFile_;   // the configuration files that cannot be used and the lines whose port did not open, for the operator
    bool caricaFallita_ = false;
    bool terminato_ = false;
};

} // namespace korb
