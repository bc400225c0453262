#include "peripherals/finestre/FinestreSensori.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"

#include <QApplication>

namespace korb {

FinestreSensori::~FinestreSensori() {
    if (aperta_) delete aperta_.data();
}

bool FinestreSensori::MostraZona(FinestraZona f, std::function<void()> allaChiusura) {
    // One that closed and waits for its deletion counts no more.
    if (aperta_ && aperta_->isVisible()) {
        // Its caller is disabled while one is open, so a second one is a fault of the chain.
        RegErrore(0, 0, -1, QStringLiteral("error MostraZona: a zone window is open already"));
        return false;
    }
    aperta_ = new FrmSensore({c_.modifica, f, c_.tipi, c_.immagini, std::move(allaChiusura), c_.schermo});
    if (c_.disposizione) {
        QWidget* apritore = QApplication::activeWindow();
        c_.disposizione->Possiedi(*aperta_, DisposizioneFinestre::Posto::Libero,
                                  apritore && c_.disposizione->Proprietario(*apritore) ? apritore : nullptr);
    }
    aperta_->show();
    aperta_->raise();
    return true;
}

} // namespace korb
