#pragma once
// The windows the panel settings window works with but does not own, as it sees them: the
// panel list window that opens it, and the zone windows it opens. The settings windows chain
// by enabling: the one that opens another disables itself, and is enabled again when the
// other closes.
#include <cstdint>
#include <functional>

namespace korb {

// The panel list window (FrmLPeriferiche), which opens the settings window for a new panel
// or for its selected row.
class FinestraLPeriferiche {
public:
    virtual ~FinestraLPeriferiche() = default;
    // The panel number of the selected row of its list (ListaPeriferiche), -1 for none.
    virtual int16_t PerifericaSelezionata() const = 0;
    // The settings window closed: the list window is enabled again, and with `apriPer` its
    // open button too (after a store).
    virtual void RiabilitaLPeriferiche(bool apriPer) = 0;
};

// The zone windows of the panel being edited, which work on its edit buffer.
enum class FinestraZona {
    frmSens,        // zone SensoreCorrente of the panel
    frmSensAna,     // zone SensoreCorrente of module SottoLineaCorrente of line LineaCorrente of slot IdxSlotInModifica
    frmImpAux,      // zone 140 + AusiliarioCorrente of the panel
    frmLineaConv,   // direct line LineaCorrente of slot IdxSlotInModifica
};

class FinestreZone {
public:
    virtual ~FinestreZone() = default;
    virtual bool ZonaDisponibile(FinestraZona f) const = 0;
    // Shows the window without waiting; it calls `allaChiusura` once when it closes, which
    // enables its caller again. False when it could not be shown (then it never calls it).
    virtual bool MostraZona(FinestraZona f, std::function<void()> allaChiusura) = 0;
};

} // namespace korb
