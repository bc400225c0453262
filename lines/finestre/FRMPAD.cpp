#include "lines/finestre/FRMPAD.h"

#include "ui_FRMPAD.h"

#include <algorithm>

namespace korb {

FRMPAD::FRMPAD(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FRMPAD>()) {
    ui_->setupUi(this);
    // Long frames and inputs are shown whole (up to the input's own bound).
    for (QLineEdit* e : {ui_->debugout, ui_->debugs, ui_->DebugInput, ui_->Text1, ui_->Text2})
        e->setMaxLength(std::max(e->maxLength(), 4 * LimiteIngresso));
    connect(ui_->Chiudi, &QPushButton::clicked, this, &QWidget::hide);
}

FRMPAD::~FRMPAD() = default;

void FRMPAD::ImpostaInviato(const QString& testo) { ui_->debugout->setText(testo); }
void FRMPAD::ImpostaRicevuto(const QString& testo) { ui_->debugs->setText(testo); }

void FRMPAD::AggiungiIngresso(const QString& testo) {
    QString t = ui_->DebugInput->text() + testo;
    if (t.size() > LimiteIngresso) t = t.right(LimiteIngresso);
    ui_->DebugInput->setText(t);
}

void FRMPAD::AzzeraIngresso() { ui_->DebugInput->clear(); }
void FRMPAD::ImpostaStato(const QString& testo) { ui_->debugstato->setText(testo); }
void FRMPAD::ImpostaChiamata(const QString& testo) { ui_->Text1->setText(testo); }
void FRMPAD::ImpostaFrame(const QString& testo) { ui_->Text2->setText(testo); }

} // namespace korb
