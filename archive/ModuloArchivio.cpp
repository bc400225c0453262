#include "archive/ModuloArchivio.h"

#include "base/RegistroDatabase.h"

namespace korb {

void ModuloArchivio::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{DatabaseEventi::NomeFile, Durata::CartellaDati, DatabaseEventi::schema(), {}}});
}

Esito ModuloArchivio::InitDbEventi(const QString& PercorsoDb, int16_t tipoWKS, int16_t IdWKS) {
    eventi = std::make_unique<DatabaseEventi>(PercorsoDb, tipoWKS, IdWKS);
    return eventi->InitDbEventi();
}

void ModuloArchivio::SalvaRigheInUscita() {
    if (eventi) eventi->SalvaRigheInUscita();
}

// One attempt per tick, which stores the waiting rows together (nothing when none waits).
void ModuloArchivio::RiprovaRigheEventi() {
    if (eventi) eventi->RiprovaRighe();
}

} // namespace korb
