#pragma once
// What the tests of a whole workstation share: the owners of a workstation as the tests reach
// them, the options of a workstation started in a test's folder and a panel saved into the
// server's panel database; with SQL on the folder's databases (DatiProva).
#include "app/Postazione.h"
#include "platform/Esito.h"
#include "tests/support/DatiProva.h"

#include <QString>
#include <functional>

namespace korb {

// The owners of a workstation, which keeps them private.
class SondaPostazione;

namespace test {

struct Proprietari {
    StatoPostazione& stato;
    PilaFinestre& pila;
    RegistroFinestre& finestre;
    Sostituti& sostituti;
    ModuloBase& base;
    ModuloPeriferiche& periferiche;
    ModuloFinestrePeriferiche& finestrePeriferiche;
    ModuloLinee& linee;
    ModuloEventi& eventi;
    ModuloFinestreEventi& finestreEventi;
    ModuloOperatori& operatori;
    ModuloViste& viste;
    ModuloDispositivi& dispositivi;
    ModuloRete& rete;
    ModuloArchivio& archivio;
    ModuloFinestreArchivio& finestreArchivio;
    ModuloFrame& frame;
    const std::unique_ptr<frmbase>& principale;   // the main window, once started
    Temporizzatore& start;            // the one-shot start timer
    Temporizzatore& tick;             // the main timer
    TickPrincipale& tickPrincipale;
};
Proprietari Di(Postazione& p);

// The options of a workstation started in `cartella`, with no window shown unless `finestre`;
// a fatal error fails the running test. Tests that look at fatal errors or at the program's
// end set `erroreFatale` and `termina` themselves.
Postazione::Opzioni OpzioniProva(const QString& cartella, bool finestre = false);

// Saves panel `codice` of server `servId` with its defaults and `descrizione` into the server's
// panel database in `cartella`, made from the template when missing.
Esito SalvaPannello(const QString& cartella, int16_t servId, int16_t codice, const QString& descrizione);

// Puts panel 10 of server 1 ("Centrale 10", zones 1 to 5) on a new receiver-bus line of the
// started workstation `p`, board 1, as a new key, after `ritocco` has adjusted it. The key.
int16_t PannelloRicevitore(Postazione& p, const std::function<void(Periferica&)>& ritocco = {});

} // namespace test
} // namespace korb
