#pragma once
// The 21 sensor types as the panel windows show and change them: besides each type's name (the
// panel model's NomiTipiSensore), its picture and its icon file name, and the store of all 21
// names and icons at once. The views' icon catalogue implements it over its sensor-type set
// and the workstation wires it. Pure virtual.
#include "peripherals/NomiTipiSensore.h"
#include "platform/Esito.h"

#include <QString>
#include <array>
#include <cstdint>

class QLabel;

namespace korb {

// One sensor type as the sensor-type window hands it over.
struct TipoSensore {
    QString Descrizione;   // the name
    QString FileIcone;     // the icon file, a bare name in icons/ of the data folder; "" for the built-in picture

    bool operator==(const TipoSensore&) const = default;
};
using ElencoTipiSensore = std::array<TipoSensore, NomiTipiSensore::MaxTipoSensore + 1>;

class TipiSensori : public NomiTipiSensore {
public:
    // The longest name of a type.
    static constexpr int LunghezzaNome = 20;

    // Shows the picture of type `tipo` in an image control; a type outside 0..20 leaves it as it is.
    virtual void seticona(QLabel& immagine, int16_t tipo) const = 0;
    // The icon file of type `tipo`; "" for the built-in picture and outside 0..20.
    virtual QString FileTipoSensore(int16_t tipo) const = 0;
    // The 21 names and icon files become the types' (each picture loaded) and are stored. When
    // they cannot be stored nothing changes, in memory or on disk, and the error is returned
    // (logged once).
    virtual Esito RegistraTipiSensori(const ElencoTipiSensore& tipi) = 0;
};

} // namespace korb
