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
    if (chiave < 1 || chiave > chiavi_.NumChiavi()) return nullptr;
    const Chiave* k = chiavi_.chiave(chiave);
    if (!k || k->CodPeriferica < 0 || !liste_.ListaPerOnLine.valido(k->IdxPerOnLine)) return nullptr;
    return &liste_.ListaPerOnLine[k->IdxPerOnLine];
}

} // namespace korb
