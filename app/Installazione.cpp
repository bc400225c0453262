#include "app/Installazione.h"

#include "archive/ModuloArchivio.h"
#include "base/ModuloBase.h"
#include "devices/ModuloDispositivi.h"
#include "lines/ModuloLinee.h"
#include "operators/ModuloOperatori.h"
#include "peripherals/ModuloPeriferiche.h"
#include "views/ModuloViste.h"

namespace korb {

// In the order the set-up tool has always written them: the configuration folder's files,
// then the data folder's.
RegistroDatabase DatabaseNuovaInstallazione() {
    RegistroDatabase r;
    ModuloBase::DichiaraDatabase(r);
    ModuloLinee::DichiaraDatabase(r);
    ModuloDispositivi::DichiaraDatabase(r);
    ModuloArchivio::DichiaraDatabase(r);
    ModuloPeriferiche::DichiaraDatabase(r);
    ModuloViste::DichiaraDatabase(r);
    ModuloOperatori::DichiaraDatabase(r);
    return r;
}

QList<QPair<QString, Esito>> InstallaDatabase(const QString& cartella) { return DatabaseNuovaInstallazione().Installa(cartella); }

} // namespace korb
