/*
 * Puts the texts it is handed into the boxes of the form; each call replaces its box, except the
 * input box, which accumulates.
 */
#include "lines/finestre/FRMPAD.h"

#include "ui_FRMPAD.h"

namespace korb {

FRMPAD::FRMPAD(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FRMPAD>()) {
    ui_->setupUi(this);
    connect(ui_->Chiudi, &QPushButton::clicked, this, &QWidget::hide);
}

// Defined here because unique_ptr needs the complete Ui::FRMPAD to delete it, and the header only
// declares it.
FRMPAD::~FRMPAD() = default;

void FRMPAD::ImpostaInviato(const QString& testo) { ui_->debugout->setText(testo); }
void FRMPAD::ImpostaRicevuto(const QString& testo) { ui_->debugs->setText(testo); }

void FRMPAD::AggiungiIngresso(const QString& testo) {
    QString t = ui_->DebugInput->text() + testo;
    // Drops the oldest characters, so the box keeps the latest LimiteIngresso.
    if (t.size() > LimiteIngresso) t = t.right(LimiteIngresso);
    ui_->DebugInput->setText(t);
}

void FRMPAD::AzzeraIngresso() { ui_->DebugInput->clear(); }
void FRMPAD::ImpostaStato(const QString& testo) { ui_->debugstato->setText(testo); }
void FRMPAD::ImpostaChiamata(const QString& testo) { ui_->Text1->setText(testo); }
void FRMPAD::ImpostaFrame(const QString& testo) { ui_->Text2->setText(testo); }

} // namespace korb
