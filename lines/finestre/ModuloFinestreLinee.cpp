/*
 * Registers the opener of the PAD monitor window and creates that window on first request,
 * attaching it to ecoPAD as its monitor. Collega must come first: until then FinestraPAD returns
 * nullptr.
 */
#include "lines/finestre/ModuloFinestreLinee.h"

#include "base/RegistroFinestre.h"
#include "lines/ModuloLinee.h"
#include "lines/finestre/FRMPAD.h"

namespace korb {

ModuloFinestreLinee::ModuloFinestreLinee() = default;

ModuloFinestreLinee::~ModuloFinestreLinee() {
    // Runs before the members are destroyed, so ecoPAD isn't left pointing to a deleted window; a
    // monitor set by someone else stays.
    if (c_ && frmPAD_ && c_->linee.ecoPAD.Monitor() == frmPAD_.get()) c_->linee.ecoPAD.ImpostaMonitor(nullptr);
}

void ModuloFinestreLinee::Collega(Collegamenti c) {
    c_.emplace(c);
    // The stored function captures this, so the module must exist whenever it runs.
    c_->registro.Registra(FinestraMenu::FRMPAD, {[this] {
                              FRMPAD* w = FinestraPAD();
                              if (!w) return false;
                              w->show();
                              w->raise();
                              w->activateWindow();
                              return true;
                          }});
}

FRMPAD* ModuloFinestreLinee::FinestraPAD() {
    if (!frmPAD_ && c_) {
        frmPAD_ = std::make_unique<FRMPAD>();
        c_->registro.disposizione.Possiedi(*frmPAD_);
        c_->linee.ecoPAD.ImpostaMonitor(frmPAD_.get());
    }
    return frmPAD_.get();
}

} // namespace korb
