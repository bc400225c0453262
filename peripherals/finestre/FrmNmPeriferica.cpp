/*
 * Proposes a number, checks it at each change of the text and hands it to one of two callbacks.
 * The change handler steers the Continue button, and the click repeats the check with a range test
 * before accepting. Accepting, cancelling and closing from the title bar all pass through chiudi,
 * so exactly one of the callbacks is chosen.
 */
#include "peripherals/finestre/FrmNmPeriferica.h"

#include "base/Schermo.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"
#include "ui_FrmNmPeriferica.h"

#include <QCloseEvent>

namespace korb {

FrmNmPeriferica::FrmNmPeriferica(Collegamenti c, QWidget* parent)
    : QDialog(parent), c_(std::move(c)), ui_(std::make_unique<Ui::FrmNmPeriferica>()) {
    ui_->setupUi(this);
    const Testi& t = Testi::istanza();
    ui_->frmNumPeriferica->setTitle(t.Testo(128));
    ui_->ContinuaNumPerButton->setText(t.Testo(130));
    ui_->AnnullaNumPerButton->setText(t.Testo(131));
    Schermo::FontLingua({ui_->frmNumPeriferica, ui_->ContinuaNumPerButton, ui_->AnnullaNumPerButton,
                         ui_->NmPeriferica});
    connect(ui_->NmPeriferica, &QLineEdit::textChanged, this, [this] { NmPeriferica_Change(); });
    connect(ui_->ContinuaNumPerButton, &QPushButton::clicked, this, [this] { ContinuaNumPerButton_Click(); });
    connect(ui_->AnnullaNumPerButton, &QPushButton::clicked, this, [this] { AnnullaNumPerButton_Click(); });
    // Padded with zeros to three places, so 7 is shown as 007 and counts as fully filled.
    ui_->NmPeriferica->setText(QStringLiteral("%1").arg(c_.liste.GetNuovoCodPeriferica(), 3, 10, QLatin1Char('0')));
    // Called directly too, because textChanged is not emitted when the text set equals the one
    // already there.
    NmPeriferica_Change();
    Schermo::CentraForm(*this);
}

FrmNmPeriferica::~FrmNmPeriferica() = default;

void FrmNmPeriferica::NmPeriferica_Change() {
    // All three places filled, and no panel of the own server with that number.
    const bool pieno = ui_->NmPeriferica->hasAcceptableInput();
    const auto n = int16_t(Val(ui_->NmPeriferica->text()));
    ui_->ContinuaNumPerButton->setEnabled(pieno && !c_.liste.EsistePeriferica(c_.ServIdProprio, n));
}

void FrmNmPeriferica::ContinuaNumPerButton_Click() {
    if (chiusa_) return;
    const int64_t n = Val(ui_->NmPeriferica->text());
    // Tested as 64 bits before narrowing to int16_t. The text 000 gives 0 and is refused here with
    // a beep.
    if (n <= 0 || n > 999 || c_.liste.EsistePeriferica(c_.ServIdProprio, int16_t(n))) {
        if (c_.beep) c_.beep();
        return;
    }
    // Copied first, so that the call after chiudi does not read a member of a window already due
    // for deletion.
    const auto accettato = c_.accettato;
    chiudi();
    // The list window stays disabled: the settings window enables it when it closes.
    if (accettato) accettato(int16_t(n));
}

void FrmNmPeriferica::AnnullaNumPerButton_Click() {
    if (chiusa_) return;
    const auto annullato = c_.annullato;
    chiudi();
    if (annullato) annullato();
}

// Hides instead of calling close(), so no closeEvent follows. The deletion waits for the event
// loop, which lets the running click handler finish.
void FrmNmPeriferica::chiudi() {
    chiusa_ = true;
    hide();
    deleteLater();
}

void FrmNmPeriferica::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: a cancel, so that the list window is not left disabled.
    if (!chiusa_) AnnullaNumPerButton_Click();
    e->accept();
}

} // namespace korb
