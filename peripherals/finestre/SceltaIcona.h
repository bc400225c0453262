#pragma once
// The picture chooser in icon mode, as a panel window opens it to change one slot's picture of
// an icon set. The window that opens it (ChiamanteIcona) disables itself and hands over who it
// is, the set and the slot; every way out of the chooser (a picture chosen, the built-in one,
// cancel) enables it again. The chooser belongs to the views; while it is not built, the
// workstation installs a stand-in that answers "not available", and the pictures that open it
// stay disabled. Pure virtual.
#include <QString>
#include <cstdint>

class QPixmap;

namespace korb {

class ChiamanteIcona {
public:
    // The caller number the chooser knows the sensor-type window by.
    static constexpr int16_t ChiamanteTipiSensori = 6;

    virtual ~ChiamanteIcona() = default;
    virtual int16_t ChiamanteFiles() const = 0;
    // The icon set the window edits (2: the sensor types).
    virtual int16_t InsiemeIcone() const = 0;
    // The slot whose picture is being chosen.
    virtual int16_t SlotIconaScelta() const = 0;
    // A picture was chosen: the slot's image shows `immagine` and its file name becomes `file`
    // ("" for the built-in picture); the window is enabled again.
    virtual void IconaScelta(const QPixmap& immagine, const QString& file) = 0;
    // The chooser closed without a choice: the window is enabled again.
    virtual void SceltaAnnullata() = 0;
};

class SceltaIcona {
public:
    virtual ~SceltaIcona() = default;
    // Whether the chooser is there to be opened.
    virtual bool SceltaIconaDisponibile() const = 0;
    // Shows the chooser for `chiamante`, which has disabled itself and outlives it; false when
    // it could not be shown (the caller then enables itself again).
    virtual bool MostraSceltaIcona(ChiamanteIcona& chiamante) = 0;
};

} // namespace korb
