#pragma once
// The module of the lines' windows: the PAD monitor, registered with the main menu, made on
// first use and told to the lines' echo (EcoPAD) from then on.
#include "base/Modulo.h"

#include <memory>
#include <optional>

namespace korb {

class FRMPAD;
class ModuloLinee;
class RegistroFinestre;

class ModuloFinestreLinee : public Modulo {
public:
    struct Collegamenti {
        ModuloLinee& linee;
        RegistroFinestre& registro;
    };

    ModuloFinestreLinee();
    ~ModuloFinestreLinee() override;
    ModuloFinestreLinee(const ModuloFinestreLinee&) = delete;
    ModuloFinestreLinee& operator=(const ModuloFinestreLinee&) = delete;

    // Registers the windows with the main menu.
    void Collega(Collegamenti c);

    // The PAD monitor, made on first use; nullptr before the module is connected.
    FRMPAD* FinestraPAD();

    bool ProntoChiusura() override { return true; }

private:
    std::optional<Collegamenti> c_;
    std::unique_ptr<FRMPAD> frmPAD_;
};

} // namespace korb
