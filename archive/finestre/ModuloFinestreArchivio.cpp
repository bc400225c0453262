/*
 * Links the main menu to the history schedule window. Collega stores the links and registers an
 * opener, which builds the window on the first request and shows that same one from then on.
 */
#include "archive/finestre/ModuloFinestreArchivio.h"

#include "archive/ModuloArchivio.h"
#include "archive/finestre/ArchAuto.h"
#include "base/RegistroFinestre.h"

namespace korb {

ModuloFinestreArchivio::ModuloFinestreArchivio() = default;
ModuloFinestreArchivio::~ModuloFinestreArchivio() = default;

void ModuloFinestreArchivio::Collega(Collegamenti c) {
    c_.emplace(std::move(c));
    c_->registro.Registra(FinestraMenu::ArchAuto, {[this] {
                              ArchAuto* w = FinestraArchAuto();
                              if (!w) return false;
                              w->Mostra();
                              return true;
                          }});
}

ArchAuto* ModuloFinestreArchivio::FinestraArchAuto() {
    // While the archive module has no schedule nothing is made, so the opener returns false and a
    // later request tries again.
    if (!archAuto_ && c_ && c_->archivio.storico) {
        archAuto_ = std::make_unique<ArchAuto>(ArchAuto::Collegamenti{*c_->archivio.storico, c_->stato, c_->abilitaPrincipale});
        c_->registro.disposizione.Possiedi(*archAuto_);
    }
    return archAuto_.get();
}

} // namespace korb
