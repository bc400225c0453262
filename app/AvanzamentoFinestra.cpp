/*
 * Drives the status window from a running job: Inizia resets the counter and builds the window
 * once, AvanzaStato moves the gauge, and Termina only hides the window, so the next job uses it
 * again.
 */
#include "app/AvanzamentoFinestra.h"

#include "app/frmstatus.h"
#include "base/DisposizioneFinestre.h"

#include <QProgressBar>

namespace korb {

AvanzamentoFinestra::AvanzamentoFinestra(bool mostra) : mostra_(mostra) {}

AvanzamentoFinestra::~AvanzamentoFinestra() = default;

void AvanzamentoFinestra::Inizia(const QString& didascalia) {
    avanzamento_.azzera();
    if (!finestra_) {
        finestra_ = std::make_unique<frmstatus>();
        if (disposizione) disposizione->Possiedi(*finestra_);
    }
    finestra_->setWindowTitle(didascalia);
    finestra_->Status()->setValue(0);
    if (mostra_) finestra_->show();
}

void AvanzamentoFinestra::AvanzaStato(int n) {
    avanzamento_.AvanzaStato(n);
    // The count advances even when no window has been made yet.
    if (!finestra_) return;
    finestra_->Status()->setValue(avanzamento_.valore());
    if (finestra_->isVisible()) finestra_->Status()->repaint();
}

void AvanzamentoFinestra::Termina() {
    if (finestra_) finestra_->hide();
}

} // namespace korb
