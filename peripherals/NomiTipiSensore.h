#pragma once
// The names of the 21 sensor types (0..20), which the views' icon catalogue keeps with the
// sensor-type pictures (the descriptions of icon set 2, entered in the sensor-type window).
// The zone windows show them in their type choice and the event texts name a zone's type by
// them. Pure virtual: the catalogue implements it and the workstation wires it.
#include <QString>
#include <cstdint>

namespace korb {

class NomiTipiSensore {
public:
    static constexpr int16_t MaxTipoSensore = 20;

    virtual ~NomiTipiSensore() = default;
    // The name of sensor type `tipo`; "" for a type never named and outside 0..20.
    virtual QString NomeTipoSensore(int16_t tipo) const = 0;
};

} // namespace korb
