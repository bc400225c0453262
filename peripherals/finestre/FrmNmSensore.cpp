/*
 * Takes the number of a zone from the operator and passes an accepted one on to a zone window.
 * Typing is held to the edit model's range as it happens; the continue button then lets the model
 * accept or refuse the number. After that the enabling callback is either handed to the zone
 * window or called here, and `chiusa_` keeps a second click or the closing event from ending the
 * dialog twice.
 */
#include "peripherals/finestre/FrmNmSensore.h"

#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"
#include "ui_FrmNmSensore.h"

#include <QCloseEvent>

namespace korb {

FrmNmSensore::FrmNmSensore(ModificaPeriferica& modifica, FinestreZone* zone, std::function<void()> riabilita,
                           QWidget* parent)
    : QDialog(parent), modifica_(modifica), zone_(zone), riabilita_(std::move(riabilita)),
      ui_(std::make_unique<Ui::FrmNmSensore>()) {
    ui_->setupUi(this);
    const Testi& t = Testi::istanza();
    const bool modulo = modifica_.SensoreDiModulo() && modifica_.SottoLineaCorrente != 1;
    ui_->frmNumSensore->setTitle(t.Testo(modulo ? 483 : 129));
    ui_->ContinuaNumSensButton->setText(t.Testo(130));
    ui_->AnnullaNumSensButton->setText(t.Testo(131));
    Schermo::FontLingua({ui_->frmNumSensore, ui_->ContinuaNumSensButton, ui_->AnnullaNumSensButton, ui_->NmSens});
    ui_->NmSens->setMaxLength(modifica_.CifreNumeroSensore());
    ui_->NmSens->setText(modifica_.TestoNumeroProposto());
    // Connected after the first setText, so the proposal itself does not pass through
    // NmSens_Change.
    connect(ui_->NmSens, &QLineEdit::textChanged, this, [this] { NmSens_Change(); });
    connect(ui_->ContinuaNumSensButton, &QPushButton::clicked, this, [this] { ContinuaNumSensButton_Click(); });
    connect(ui_->AnnullaNumSensButton, &QPushButton::clicked, this, [this] { AnnullaNumSensButton_Click(); });
    Schermo::CentraForm(*this);
}

FrmNmSensore::~FrmNmSensore() = default;

void FrmNmSensore::NmSens_Change() {
    const int64_t n = Val(ui_->NmSens->text());
    // Only the range is held here: 0 passes and is left to AccettaNumeroSensore. Putting the
    // proposal back emits textChanged again, so the proposal has to be in range itself.
    if (n > modifica_.MassimoNumeroSensore() || n < 0) ui_->NmSens->setText(modifica_.TestoNumeroProposto());
}

void FrmNmSensore::ContinuaNumSensButton_Click() {
    if (chiusa_) return;
    if (!modifica_.AccettaNumeroSensore(Val(ui_->NmSens->text()))) {
        ui_->NmSens->setText(QString::number(modifica_.SensoreCorrente));
        ui_->NmSens->setFocus();
        return;
    }
    const FinestraZona f = modifica_.SensoreDiModulo() ? FinestraZona::frmSensAna : FinestraZona::frmSens;
    // Copied so that the callback does not depend on this dialog, which chiudi marks for deletion.
    std::function<void()> riabilita = riabilita_;
    chiudi();
    // The zone window enables the caller when it closes; one that cannot open does so now.
    if (!zone_ || !zone_->MostraZona(f, riabilita)) {
        RegErrore(0, 0, -1, QStringLiteral("error FrmNmSensore: the zone window cannot be shown"));
        modifica_.AnnullaNumeroSensore();
        if (riabilita) riabilita();
    }
}

void FrmNmSensore::AnnullaNumSensButton_Click() {
    if (chiusa_) return;
    modifica_.AnnullaNumeroSensore();
    const std::function<void()> riabilita = riabilita_;
    chiudi();
    if (riabilita) riabilita();
}

void FrmNmSensore::chiudi() {
    // Set before hiding, so that a later click or close event finds the dialog already ended.
    // Deletion is deferred because the dialog's own button signals are still running here.
    chiusa_ = true;
    hide();
    deleteLater();
}

void FrmNmSensore::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: a cancel, so that the caller is not left disabled.
    if (!chiusa_) AnnullaNumSensButton_Click();
    e->accept();
}

} // namespace korb
