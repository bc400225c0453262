#pragma once
// The remote-control service as the panel database uses it. The five outputs of a panel and
// their rules live in files of that service; the panel reader asks it to fill them after the
// panel's own rows, the panel writer to store them once the panel's own file is written.
#include "peripherals/Periferica.h"

namespace korb {

class TelecomandiPeriferica {
public:
    virtual ~TelecomandiPeriferica() = default;

    // Fill the outputs of P (set to their defaults) and then their rules.
    virtual void LoadListaTelecom(Periferica& P) = 0;
    virtual void LoadAutoTelecom(Periferica& P) = 0;
    // Store the outputs and their rules; true when stored.
    virtual bool SaveTelecom(const Periferica& P) = 0;
    virtual bool SaveAutoTelecom(const Periferica& P) = 0;
    // Rebuild the index of automatic remote-control rules.
    virtual void CreaIndiceAutoTelecom() = 0;
};

} // namespace korb
