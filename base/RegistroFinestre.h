#pragma once
// The windows the main window's items open. Each window registers itself here (its module
// does, when the workstation connects it): under the id of the items that open it, with how
// it is shown and, for a window of the window stack, its stack id and what the stack needs of
// it. The main menu enables exactly the items whose window is registered, so an item whose
// window is not built is disabled, never silent.
#include "base/DisposizioneFinestre.h"
#include "base/PilaFinestre.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

namespace korb {

// The windows and functions the main menu opens.
enum class FinestraMenu {
    FrmLPeriferiche, FrmElPeriferiche, FrmLOperatori, FrmElOperatori, FrmLRelay, FrmLVideoCamera, FrmLVideoTape,
    MappaPerifericheEdit, frmEventi, FrmTipiSensori, IconeMappa, IconePannello, FrIconeRelay, IconeDimensione,
    frmTerminali, frmcollega, FrmRicezione, FrmPannelloRelay, FrmPannello, FrmArchivio, FrmVerbale, ArchAuto,
    FrmInfo, FRMPAD, FrmPannelloTelecamere, FrmWalkTest, FrmConnessi,
    // The log-in window of an operator change, the printer settings of the print component,
    // the replay of recorded events and the video client's diagnostic window.
    frmpassw, ImpostaStampanti, SimulaEventi, DebugVideo,
};

class RegistroFinestre {
public:
    struct Finestra {
        Finestra(std::function<bool()> m = {}) : mostra(std::move(m)) {}

        // Shows the window; false when it could not be shown.
        std::function<bool()> mostra;
        // Its window-stack id and what the stack needs of it; -1 for a window off the stack.
        int16_t idPila = -1;
        PilaFinestre::Finestra pila;
        // Enables or disables the window (a dialog it opened is closing); empty for none.
        std::function<void(bool)> abilita;
    };

    // `pila` outlives the registry.
    explicit RegistroFinestre(PilaFinestre& pila) : pila_(pila) {}

    // Registers (or replaces) the window of `f`, and puts it on the window stack's list when
    // it has a stack id.
    void Registra(FinestraMenu f, Finestra finestra);
    bool Registrata(FinestraMenu f) const { return finestre_.count(f) != 0; }
    // Shows the window of `f`. False when it is not registered, or could not be shown, or
    // failed while showing (logged).
    bool Mostra(FinestraMenu f);
    // Enables or disables the window of `f`; nothing for one not registered.
    void Abilita(FinestraMenu f, bool abilita);

    // Told after every registration (the main menu enables the new window's items).
    std::function<void()> cambiata;

    // Who owns the windows and where they sit; the workstation gives it the main window.
    DisposizioneFinestre disposizione;

private:
    PilaFinestre& pila_;
    std::map<FinestraMenu, Finestra> finestre_;
};

} // namespace korb
