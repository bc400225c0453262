/*
 * Answers key look-ups from the key table, and follows a key to its panel in ListaPerOnLine and on
 * to the board id of the panel's station.
 */
#include "lines/ChiaviLinee.h"

#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"

namespace korb {

QByteArray ChiaviLinee::GetCodUsoKey(int16_t chiave) const { return chiavi_.GetCodUsoKey(chiave); }

int16_t ChiaviLinee::GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const {
    return chiavi_.GetKeyDaServPer(ServId, CodPeriferica, subunit);
}

int16_t ChiaviLinee::GetKeyPAD(int16_t linea, int16_t codScheda, int16_t subunit) const {
    return chiavi_.GetKeyPAD(linea, codScheda, subunit);
}

const Periferica* ChiaviLinee::PerifericaOnLine(int16_t chiave) const {
    // The range test comes first so that the key table is not asked for a number that is no key.
    if (chiave < 1 || chiave > chiavi_.NumChiavi()) return nullptr;
    const Chiave* k = chiavi_.chiave(chiave);
    if (!k || k->CodPeriferica < 0 || !liste_.ListaPerOnLine.valido(k->IdxPerOnLine)) return nullptr;
    // Points into the list itself, so it should not be kept across a change of the list.
    return &liste_.ListaPerOnLine[k->IdxPerOnLine];
}

} // namespace korb

namespace korb {

int16_t ChiaviLinee::NumChiavi() const { return chiavi_.NumChiavi(); }

const Chiave* ChiaviLinee::chiave(int16_t k) const { return k >= 1 && k <= chiavi_.NumChiavi() ? chiavi_.chiave(k) : nullptr; }

int16_t ChiaviLinee::IdSchedaChiave(int16_t k) const {
    const Periferica* P = PerifericaOnLine(k);
    // A panel bound to no line has IdxSeriale 0 and gives board 0.
    if (!P || P->IdxSeriale <= 0) return 0;
    return linee_.IdSchedaSchedino(P->IdxSeriale, P->IdxSchedino);
}

} // namespace korb
