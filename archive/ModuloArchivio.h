#pragma once
// The module of the events archive: the events database and its shared recordset, opened at
// start, to which every writer appends. It provides the retry of the rows that could not be
// stored yet (RigheArchivio). The archive's jobs and reports are not built yet: the
// workstation installs their stand-in (ArchivioSenzaLavori) in their place.
#include "archive/DatabaseEventi.h"
#include "archive/LavoriArchivio.h"
#include "base/Modulo.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace korb {

class RegistroDatabase;

class ModuloArchivio : public Modulo, public RigheArchivio {
public:
    // ekorb.mdb, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    // Start-up step: the events database of the data folder, opened on the roles that keep it
    // open, for this workstation (`IdWKS` names its recovery file). Its error when it could not
    // be opened (the program then ends).
    Esito InitDbEventi(const QString& PercorsoDb, int16_t tipoWKS, int16_t IdWKS);
    // However the program ends: the last attempt at the rows that wait, the rest to the
    // recovery file, stored at the next start (nothing is done when none waits).
    void SalvaRigheInUscita();

    bool ProntoChiusura() override { return true; }
    void RiprovaRigheEventi() override;

    std::unique_ptr<DatabaseEventi> eventi;
};

} // namespace korb
