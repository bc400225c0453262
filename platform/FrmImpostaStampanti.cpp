/*
 * Lets an operator pick a destination for each printer from combo boxes. Prepara must run before
 * the dialog is shown: it fills the boxes from Stampa and decides whether they can be edited.
 * Conferma then passes the changed ones back to Stampa and closes the dialog only if none failed.
 */
#include "platform/FrmImpostaStampanti.h"

#include "platform/Stampa.h"
#include "ui_FrmImpostaStampanti.h"

#include <QPrinterInfo>

namespace korb {

FrmImpostaStampanti::FrmImpostaStampanti(Stampa& stampa, QWidget* parent)
    : QDialog(parent), stampa_(stampa), ui_(std::make_unique<Ui::FrmImpostaStampanti>()) {
    ui_->setupUi(this);
    connect(ui_->CmdOk, &QPushButton::clicked, this, &FrmImpostaStampanti::Conferma);
    connect(ui_->CmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares it.
FrmImpostaStampanti::~FrmImpostaStampanti() = default;

QComboBox* FrmImpostaStampanti::casella(int n) const {
    switch (n) {
    case 1: return ui_->Stampante1;
    case 2: return ui_->Stampante2;
    default: return ui_->Stampante3;
    }
}

void FrmImpostaStampanti::Prepara(bool modificabile) {
    modificabile_ = modificabile;
    const QStringList sistema = QPrinterInfo::availablePrinterNames();
    for (int n = 1; n <= Stampa::NumStampanti; ++n) {
        QComboBox* c = casella(n);
        c->clear();
        QStringList scelte{QString(), QStringLiteral("file:stampa%1.txt").arg(n)};
        for (const QString& nome : sistema) scelte << QStringLiteral("printer:") + nome;
        const QString attuale = stampa_.Destinazione(int16_t(n));
        // A destination outside the offered list, such as a printer since removed from the system,
        // is added first. It can then be selected below, and pressing OK without touching the box
        // leaves it unchanged.
        if (!scelte.contains(attuale)) scelte.prepend(attuale);
        c->addItems(scelte);
        c->setCurrentText(attuale);
        c->setEnabled(modificabile);
    }
    ui_->CmdOk->setEnabled(modificabile);
    ui_->CmdAnnulla->setText(modificabile ? tr("Cancel") : tr("Close"));
    ui_->LblEsito->clear();
}

void FrmImpostaStampanti::Conferma() {
    if (!modificabile_) return;
    QStringList errori;
    for (int n = 1; n <= Stampa::NumStampanti; ++n) {
        const QString nuova = casella(n)->currentText().trimmed();
        // Unchanged printers are skipped, so they are not written again.
        if (nuova == stampa_.Destinazione(int16_t(n))) continue;
        // A failure does not stop the loop: if printer 2 fails, printer 3 is still tried and each
        // error gets its own line.
        if (const Esito e = stampa_.CambiaDestinazione(int16_t(n), nuova); !e)
            errori << tr("Printer %1 not saved: %2").arg(n).arg(e.descrizione);
    }
    if (!errori.isEmpty()) {
        ui_->LblEsito->setText(errori.join(QLatin1Char('\n')));
        return;
    }
    accept();
}

} // namespace korb
