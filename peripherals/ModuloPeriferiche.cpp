/*
 * Builds the panel objects in start-up order and tells whether a key has a line. ApriDatabase
 * makes the database object that CreaTabelle passes to the lists and the key table, so it must run
 * first. Both use the connections kept in c_, so Collega must come before either of them.
 */
#include "peripherals/ModuloPeriferiche.h"

#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "peripherals/ModifichePeriferiche.h"
#include "platform/Orologio.h"

namespace korb {

void ModuloPeriferiche::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({
        {DatabasePeriferiche::NomeModello, Durata::CartellaDati, DatabasePeriferiche::schema(), {}},
        {ModifichePeriferiche::NomeFile, Durata::CartellaDati, ModifichePeriferiche::schema(), {}},
    });
}

QString ModuloPeriferiche::ApriDatabase(const QString& PercorsoDb, int16_t ServId) {
    periferiche = std::make_unique<DatabasePeriferiche>(PercorsoDb, ServId, c_->impostazioni);
    return periferiche->GetPathDBServer(ServId);
}

void ModuloPeriferiche::CreaTabelle(ScrittoreEventi* eventi) {
    if (!periferiche) {
        RegErrore(0, 0, -1, QStringLiteral("CreaTabelle: the panel database is missing"));
        return;
    }
    liste = std::make_unique<ListePeriferiche>(c_->linee, *periferiche, ServiziListePeriferiche{righe, c_->annunci, c_->diritti},
                                               eventi, Orologio::sistema());
    // The key table is built on *liste, so the lists have to exist by now.
    chiavi = std::make_unique<TabellaChiavi>(*liste, c_->linee, *periferiche, c_->chiavi);
}

bool ModuloPeriferiche::ChiaveConLinea(int16_t k) const {
    // Before CreaTabelle, or with k outside 1..NumChiavi, C is null and the answer is false.
    const Chiave* C = chiavi && k >= 1 && k <= chiavi->NumChiavi() ? chiavi->chiave(k) : nullptr;
    return C && C->IdxSeriale > 0;
}

} // namespace korb
