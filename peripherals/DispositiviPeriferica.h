#pragma once
// The field devices' share of deleting a panel, as the deletion calls it: the devices' rows
// that name the panel go from their files, the rules that name it from the devices in memory
// (so that a later save does not write them back), and the rule indexes are rebuilt.
#include "platform/Esito.h"

#include <cstdint>

namespace korb {

class DispositiviPeriferica {
public:
    virtual ~DispositiviPeriferica() = default;
    virtual Esito DelPerifericaDispositivi(int16_t ServId, int16_t CodPeriferica) = 0;
    // The part in memory only, for a deletion that already removed the files' rows.
    virtual Esito DimenticaPeriferica(int16_t ServId, int16_t CodPeriferica) = 0;
};

} // namespace korb
