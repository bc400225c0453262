/*
 * Inserts each queue after those of equal or lower priority number, so the list needs no sorting.
 */
#include "base/ServiziCoda.h"

#include <algorithm>

namespace korb {

void RegistroCode::Registra(int p, ServizioCoda& servizio, bool azzeraInattivi) {
    const auto dopo = std::upper_bound(voci_.begin(), voci_.end(), p, [](int x, const Voce& v) { return x < v.priorita; });
    voci_.insert(dopo, Voce{p, &servizio, azzeraInattivi});
}

} // namespace korb
