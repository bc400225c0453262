/*
 * Shows the program's release and the date of its own file. Mostra fills the window through Carica
 * at each opening, and both the button and reject end in ChiudiButton_Click. Disabling the main
 * window is left to the code that opens this one.
 */
#include "app/FrmInfo.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "ui_FrmInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace korb {

FrmInfo::Versione FrmInfo::VersioneProgramma() {
    return {KORB_VERSIONE_MAGGIORE, KORB_VERSIONE_MINORE, KORB_REVISIONE};
}

FrmInfo::FrmInfo(QWidget* principale)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      principale_(principale), ui_(std::make_unique<Ui::FrmInfo>()) {
    ui_->setupUi(this);
    setModal(false);
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
}

FrmInfo::~FrmInfo() = default;

void FrmInfo::Mostra() {
    Carica(VersioneProgramma(), QCoreApplication::applicationFilePath());
    show();
    raise();
    activateWindow();
}

void FrmInfo::Carica(const Versione& v, const QString& fileProgramma) {
    const Testi& t = Testi::istanza();
    ui_->ChiudiButton->setText(t.Testo(119));
    // Only the family of the button's font is replaced, so the size and style set in the form
    // remain.
    QFont f = ui_->ChiudiButton->font();
    f.setFamily(t.FontName());
    ui_->ChiudiButton->setFont(f);
    ui_->Pannello1->setText(QStringLiteral("Rel. %1.%2.%3").arg(v.maggiore).arg(v.minore).arg(v.revisione));
    const QDateTime data = QFileInfo(fileProgramma).lastModified();
    ui_->Pannello0->setText(data.isValid() ? QLocale().toString(data.date(), QLocale::LongFormat) : QString());
    // Resized after the texts are set, so that centring uses the final size.
    adjustSize();
    Schermo::CentraForm(*this);
}

void FrmInfo::ChiudiButton_Click() {
    // Enabled before this window disappears, so that the main window can take the focus.
    if (principale_) principale_->setEnabled(true);
    hide();
}

void FrmInfo::reject() { ChiudiButton_Click(); }

} // namespace korb
