/*
 * Shows the list of panels and prints it, or asks for the data sheet of one panel. Mostra loads
 * the rows and shows the window, and can be called again after a closing, because closing hides
 * the window and keeps it. The flag chiusa_ is true while the window is closed, so that
 * ElencoChiuso is sent once per showing, whether the button or the title bar closed it.
 */
#include "peripherals/finestre/FrmElPeriferiche.h"

#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"
#include "ui_FrmElPeriferiche.h"

#include <QCloseEvent>
#include <QHeaderView>

namespace korb {

FrmElPeriferiche::FrmElPeriferiche(Collegamenti c, QWidget* parent)
    : QDialog(parent), c_(c), ui_(std::make_unique<Ui::FrmElPeriferiche>()) {
    ui_->setupUi(this);
    setModal(false);
    ui_->ListaPeriferiche->setModel(&elenco_);
    // The model must be set first: without it the header has no section whose resize mode could be
    // changed.
    ui_->ListaPeriferiche->horizontalHeader()->setSectionResizeMode(ElencoPeriferiche::ColonnaCodice, QHeaderView::ResizeToContents);
    connect(ui_->StampaElencoButton, &QPushButton::clicked, this, [this] { StampaElencoButton_Click(); });
    connect(ui_->StampaPerifericaButton, &QPushButton::clicked, this, [this] { StampaPerifericaButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
}

FrmElPeriferiche::~FrmElPeriferiche() = default;

void FrmElPeriferiche::Mostra(bool alfabetico) {
    Passi p(QStringLiteral("FrmElPeriferiche:Load"));
    const Testi& t = Testi::istanza();
    p.passo([&] {
        ui_->frmElencoPeriferiche->setTitle(t.Testo(162));
        ui_->StampaElencoButton->setText(t.Testo(63));
        ui_->StampaPerifericaButton->setText(t.Testo(327));
        ui_->ChiudiButton->setText(t.Testo(161));
        elenco_.ImpostaIntestazioni(t.Testo(382), t.Testo(333));
        Schermo::FontLingua({ui_->frmElencoPeriferiche, ui_->StampaElencoButton, ui_->StampaPerifericaButton,
                             ui_->ChiudiButton, ui_->ListaPeriferiche});
    });
    p.passo([&] {
        // Only the answer -1 allows printing; any other value disables both print buttons.
        const bool stampante = Stampa::istanza().Disponibile(3) == -1;
        ui_->StampaElencoButton->setEnabled(stampante);
        ui_->StampaPerifericaButton->setEnabled(stampante);
    });
    p.passo([&] {
        elenco_.Carica(c_.liste.ListaTotalePeriferiche, c_.standAlone, alfabetico);
        // With an empty list nothing is selected, and StampaPerifericaButton_Click then beeps.
        if (elenco_.rowCount() > 0) ui_->ListaPeriferiche->selectRow(0);
    });
    p.passo([&] { Schermo::CentraForm(*this); });
    chiusa_ = false;
    show();
    raise();
    activateWindow();
}

void FrmElPeriferiche::StampaElencoButton_Click() { StampaElencoPeriferiche(elenco_.righe(), c_.standAlone); }

void FrmElPeriferiche::StampaPerifericaButton_Click() {
    const QModelIndex i = ui_->ListaPeriferiche->currentIndex();
    // A current row need not be a selected one, so both are checked before the row is used.
    const RigaElenco* r = i.isValid() && ui_->ListaPeriferiche->selectionModel()->isRowSelected(i.row(), {})
                              ? elenco_.riga(i.row())
                              : nullptr;
    if (!r) {
        c_.azioni.Beep();
        return;
    }
    c_.azioni.ChiediStampaScheda(r->ServId, r->CodPeriferica, r->descrizione);
}

void FrmElPeriferiche::ChiudiButton_Click() {
    if (chiusa_) return;
    // Set before ElencoChiuso is called, so that a close coming back from there does nothing.
    chiusa_ = true;
    c_.azioni.ElencoChiuso();
    hide();
}

// While the window is disabled the close is refused and it stays open.
void FrmElPeriferiche::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: as the close button, so that the main window is enabled again.
    if (isEnabled()) ChiudiButton_Click();
    else e->ignore();
}

} // namespace korb
