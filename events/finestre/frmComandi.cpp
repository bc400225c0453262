/*
 * Draws the state held by the command model and sends each click back to it with the button's
 * index; no command is decided here. The window gives itself to the model as its view, through
 * which the model can call Mostra, Aggiorna and Nascondi. Escape, closing the frame and the close
 * button end in the same model call.
 */
#include "events/finestre/frmComandi.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "ui_frmComandi.h"

#include <QCloseEvent>
#include <QFont>

namespace korb {

frmComandi::frmComandi(ModelloComandi& modello, QWidget* parent)
    : QDialog(parent), modello_(modello), ui_(std::make_unique<Ui::frmComandi>()) {
    ui_->setupUi(this);
    setModal(false);
    // The place in this array is the number the model is given, so ComandoButton_5 sends 5; the
    // order must not change.
    QPushButton* const b[] = {ui_->ComandoButton_0,  ui_->ComandoButton_1,  ui_->ComandoButton_2,  ui_->ComandoButton_3,
                              ui_->ComandoButton_4,  ui_->ComandoButton_5,  ui_->ComandoButton_6,  ui_->ComandoButton_7,
                              ui_->ComandoButton_8,  ui_->ComandoButton_9,  ui_->ComandoButton_10, ui_->ComandoButton_11,
                              ui_->ComandoButton_12, ui_->ComandoButton_13, ui_->ComandoButton_14, ui_->ComandoButton_15,
                              ui_->ComandoButton_16, ui_->ComandoButton_17};
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        bottoni_[size_t(i)] = b[i];
        connect(b[i], &QPushButton::clicked, this, [this, i] { modello_.ComandoButton_Click(i); });
    }
    connect(ui_->ChiudiComandiButton, &QPushButton::clicked, this, [this] { modello_.ChiudiComandiButton_Click(); });
    Etichetta();
    // Registered only now, because Aggiorna works on bottoni_, which must be filled first.
    modello_.ImpostaVista(this);
    Aggiorna();
}

// Without this the model would keep a pointer to a destroyed window.
frmComandi::~frmComandi() { modello_.ImpostaVista(nullptr); }

QPushButton* frmComandi::ComandoButton(int i) const {
    return i >= 0 && i < ModelloComandi::NumBottoni ? bottoni_[size_t(i)] : nullptr;
}

void frmComandi::Etichetta() {
    const Testi& t = Testi::istanza();
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) bottoni_[size_t(i)]->setText(t.Testo(ModelloComandi::TestoBottone(i)));
    ui_->ChiudiComandiButton->setText(t.Testo(ModelloComandi::TestoChiudi));
    setWindowTitle(t.Testo(TestoTitolo));
    Schermo::FontLingua({this});
}

void frmComandi::Mostra() {
    Etichetta();
    Aggiorna();
    // Only the first showing centres the window; later ones do not move it.
    if (!centrata_) {
        Schermo::CentraForm(*this);
        centrata_ = true;
    }
    show();
    raise();
    activateWindow();
    // A key such as Space then lands on the close button and not on a command.
    ui_->ChiudiComandiButton->setFocus();
}

void frmComandi::Aggiorna() {
    ui_->PanelComandi->setTitle(modello_.Didascalia());
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        const ModelloComandi::Bottone& s = modello_.bottone(i);
        bottoni_[size_t(i)]->setVisible(s.visibile);
        bottoni_[size_t(i)]->setEnabled(s.abilitato);
    }
}

void frmComandi::Nascondi() {
    ui_->ChiudiComandiButton->setFocus();
    hide();
}

// The base reject is not called, so hiding is left to the model.
void frmComandi::reject() { modello_.ChiudiComandiButton_Click(); }

void frmComandi::closeEvent(QCloseEvent* e) {
    // The window is kept: closing it is the close button.
    e->ignore();
    modello_.ChiudiComandiButton_Click();
}

} // namespace korb
