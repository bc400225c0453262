#pragma once
// One panel assigned to a terminal station: an entry of the station's listaPerTerminale.
// An entry whose panel is not in ListaTotalePeriferiche holds 0 in all three fields; one
// blanked when its panel was deleted holds -1 in all three. Senders skip both.
#include <cstdint>

namespace korb {

struct PerTerminale {
    int16_t CodPeriferica = 0;
    int16_t ServId = 0;
    int16_t IdxTotale = 0;   // index of the panel in ListaTotalePeriferiche

    bool operator==(const PerTerminale&) const = default;
};

} // namespace korb
