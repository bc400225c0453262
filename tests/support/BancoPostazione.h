#pragma once
// What the tests of a whole workstation share: the owners of a workstation as the tests reach
// them, the options of a workstation started in a test's folder, SQL on the folder's
// databases, a panel saved into the server's panel database, and the rows of the events
// database read through a connection of the test's own.
#include "app/Postazione.h"
#include "platform/Database.h"
#include "platform/Esito.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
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
    ModuloLinee& linee;
    ModuloEventi& eventi;
    ModuloFinestreEventi& finestreEventi;
    ModuloArchivio& archivio;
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

// Runs `istruzione` with `parametri` on the configuration database `file` of `cartella`.
Esito EseguiSql(const QString& cartella, const QString& file, const QString& istruzione, const Parametri& parametri = {});

// Saves panel `codice` of server `servId` with its defaults and `descrizione` into the server's
// panel database in `cartella`, made from the template when missing.
Esito SalvaPannello(const QString& cartella, int16_t servId, int16_t codice, const QString& descrizione);

// Runs `sql` on the SQLite file `file` through a connection of its own (waiting up to 5 s on
// a lock), hands the result to `leggi` and closes the connection before returning, so that
// the test never holds the file; whether the statement ran.
bool InterrogaFile(const QString& file, const QString& sql, const std::function<void(QSqlQuery&)>& leggi);

// The rows of the events table of `file` in table order, each as its fields `campi` joined by
// `separatore`; with `dove`, only the rows meeting that condition (written by the test).
QStringList RigheEventi(const QString& file, const QStringList& campi, const QString& dove = {},
                        QChar separatore = QLatin1Char(' '));

} // namespace test
} // namespace korb
