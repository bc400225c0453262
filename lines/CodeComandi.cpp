/*
 * Reaches each line's codaComandi only after checking that the line exists, so a wrong line number
 * yields false, nullptr or an empty string.
 */
#include "lines/CodeComandi.h"

namespace korb {

bool CodeComandi::Accoda(int linea, const std::vector<QByteArray>& stringhe) {
    if (!esiste(linea)) return false;
    for (const QByteArray& s : stringhe) MettiInCoda(stati_[linea].codaComandi, s);
    return true;
}

const QByteArray* CodeComandi::Testa(int linea) const {
    if (!esiste(linea)) return nullptr;
    const CodaStringhe& c = stati_[linea].codaComandi;
    if (c.NumVoci <= 0 || c.IndiceLettura < 1 || size_t(c.IndiceLettura) > c.Voci.size()) return nullptr;
    // Points at the queue's own slot: use it before the next Accoda or Pesca.
    return &c.Voci[size_t(c.IndiceLettura - 1)];
}

QByteArray CodeComandi::Pesca(int linea) { return esiste(linea) ? PescaDaCoda(stati_[linea].codaComandi) : QByteArray(); }

} // namespace korb
