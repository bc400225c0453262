#pragma once
// The module of the archive's windows: the history schedule window, registered with the main
// menu and made on first use over the archive module's schedule.
#include "base/Modulo.h"

#include <functional>
#include <memory>
#include <optional>

namespace korb {

class ArchAuto;
class ModuloArchivio;
class RegistroFinestre;
struct StatoPostazione;

class ModuloFinestreArchivio : public Modulo {
public:
    struct Collegamenti {
        ModuloArchivio& archivio;
        StatoPostazione& stato;
        RegistroFinestre& registro;
        std::function<void()> abilitaPrincipale;   // the main window enabled again
    };

    ModuloFinestreArchivio();
    ~ModuloFinestreArchivio() override;
    ModuloFinestreArchivio(const ModuloFinestreArchivio&) = delete;
    ModuloFinestreArchivio& operator=(const ModuloFinestreArchivio&) = delete;

    // Registers the windows with the main menu.
    void Collega(Collegamenti c);

    // The history schedule window, made on first use; nullptr before the module is connected.
    ArchAuto* FinestraArchAuto();

    bool ProntoChiusura() override { return true; }

private:
    std::optional<Collegamenti> c_;
    std::unique_ptr<ArchAuto> archAuto_;
};

} // namespace korb
