#pragma once
// The zone windows of the panel being edited, as the settings windows open them: one zone
// window at a time (frmSens, frmImpAux, frmLineaConv or frmSensAna, all FrmSensore), shown
// without waiting over the window that opened it.
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/finestre/FrmSensore.h"

#include <QPointer>

class QWidget;

namespace korb {

class ModificaPeriferica;
class TipiSensori;
class DisposizioneFinestre;
class Schermo;
class ServiziImmagini;

class FinestreSensori : public FinestreZone {
public:
    struct Collegamenti {
        ModificaPeriferica& modifica;
        const TipiSensori& tipi;
        ServiziImmagini& immagini;
        const Schermo* schermo = nullptr;
        // Owns each zone window by the window that opens it (the one the operator is in).
        DisposizioneFinestre* disposizione = nullptr;
    };

    explicit FinestreSensori(Collegamenti c) : c_(c) {}
    ~FinestreSensori() override;

    bool ZonaDisponibile(FinestraZona) const override { return true; }
    bool MostraZona(FinestraZona f, std::function<void()> allaChiusura) override;

    // The zone window while it is open.
    FrmSensore* aperta() const { return aperta_; }

private:
    Collegamenti c_;
    QPointer<FrmSensore> aperta_;
};

} // namespace korb
