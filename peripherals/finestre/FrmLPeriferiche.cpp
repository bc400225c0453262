/*
 * Shows the panel rows and turns the operator's clicks into calls on the actions object, which
 * opens, creates and deletes panels; this code changes no panel itself. The open button depends on
 * two things kept apart, the right in force and whether there is something to open, and
 * AggiornaDiritti combines them. New, open and delete check the right again when clicked. Starting
 * a new panel disables the window, and either a cancelled numbering or a later
 * RiabilitaLPeriferiche enables it again.
 */
#include "peripherals/finestre/FrmLPeriferiche.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "peripherals/ListaPeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/finestre/FrmNmPeriferica.h"
#include "platform/Testi.h"
#include "ui_FrmLPeriferiche.h"

#include <QCloseEvent>

namespace korb {

FrmLPeriferiche::FrmLPeriferiche(Collegamenti c, QWidget* parent)
    : QWidget(parent, Qt::Window), c_(c), ui_(std::make_unique<Ui::FrmLPeriferiche>()) {
    ui_->setupUi(this);
    connect(ui_->NuovaPerButton, &QPushButton::clicked, this, [this] { NuovaPerButton_Click(); });
    connect(ui_->ApriPerButton, &QPushButton::clicked, this, [this] { ApriPerButton_Click(); });
    connect(ui_->CancellaPerButton, &QPushButton::clicked, this, [this] { CancellaPerButton_Click(); });
    connect(ui_->ChiudiButton, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
    connect(ui_->ListaPeriferiche, &QListView::doubleClicked, this, [this] { ListaPeriferiche_DblClick(); });
    // The selected row removed (a deletion, a store that replaces it) leaves no row selected:
    // the view would otherwise select a neighbour the operator never chose.
    connect(&c_.righe, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int prima, int ultima) {
        const QModelIndex i = ui_->ListaPeriferiche->currentIndex();
        // The row has to be compared before the removal, while the index still names the old row.
        // With row 3 current, removing rows 2 to 4 sets the flag and removing rows 0 to 1 does
        // not.
        selezioneRimossa_ = i.isValid() && i.row() >= prima && i.row() <= ultima;
    });
    connect(&c_.righe, &QAbstractItemModel::rowsRemoved, this, [this] {
        // The exchange clears the flag, so one removal cannot drop the selection made after it.
        if (std::exchange(selezioneRimossa_, false)) ui_->ListaPeriferiche->selectionModel()->clear();
    });
    // Connected before the view, so that the removal is seen before the view moves its current row.
    ui_->ListaPeriferiche->setModel(&c_.righe);
    // apriPer_ is still false here, so the open button starts disabled until RigheCaricate finds
    // rows or a caller passes true to RiabilitaLPeriferiche.
    AggiornaDiritti();
}

FrmLPeriferiche::~FrmLPeriferiche() = default;

void FrmLPeriferiche::Etichetta(const Testi& t) {
    ui_->ChiudiButton->setText(t.Testo(161));
    ui_->frmlistaperiferiche->setTitle(t.Testo(162));
    ui_->ApriPerButton->setText(t.Testo(163));
    ui_->NuovaPerButton->setText(t.Testo(164));
    ui_->CancellaPerButton->setText(t.Testo(165));
    Schermo::FontLingua({ui_->ChiudiButton, ui_->frmlistaperiferiche, ui_->ApriPerButton, ui_->NuovaPerButton,
                         ui_->CancellaPerButton, ui_->ListaPeriferiche});
}

void FrmLPeriferiche::RigheCaricate() {
    apriPer_ = c_.righe.Num() > 0;
    if (apriPer_) ui_->ListaPeriferiche->setCurrentIndex(c_.righe.index(0));
    AggiornaDiritti();
}

void FrmLPeriferiche::AggiornaDiritti() {
    const bool permesso = c_.azioni.PeriferichePermesse();
    ui_->NuovaPerButton->setEnabled(permesso);
    ui_->CancellaPerButton->setEnabled(permesso);
    ui_->ApriPerButton->setEnabled(permesso && apriPer_);
}

// Returns the panel number of the row, or -1. A view can have a current index that is not
// selected, so both are required; the callers treat a negative result as nothing chosen.
int16_t FrmLPeriferiche::PerifericaSelezionata() const {
    const QModelIndex i = ui_->ListaPeriferiche->currentIndex();
    const bool scelta = i.isValid() && ui_->ListaPeriferiche->selectionModel()->isSelected(i);
    return scelta ? c_.righe.codice(i.row()) : int16_t(-1);
}

void FrmLPeriferiche::NuovaPerButton_Click() {
    const ListePeriferiche* liste = c_.azioni.ListeNumerazione();
    // numerazione_ empties itself when the numbering window is destroyed, so a second one cannot
    // be opened while the first still exists.
    if (!c_.azioni.PeriferichePermesse() || numerazione_ || !liste) return;
    setEnabled(false);
    // The cancel callback enables this window; the accept callback deliberately does not, as the
    // window stays disabled until RiabilitaLPeriferiche.
    numerazione_ = new FrmNmPeriferica({*liste, c_.azioni.ServIdProprio(), [this] { c_.azioni.Beep(); },
                                        [this](int16_t n) { c_.azioni.NuovaPeriferica(n); },
                                        [this] { setEnabled(true); }},
                                       this);
    numerazione_->setWindowFlag(Qt::Window);
    DisposizioneFinestre::PossiediDa(*numerazione_, *this);
    numerazione_->show();
}

void FrmLPeriferiche::ApriPerButton_Click() {
    if (!c_.azioni.PeriferichePermesse() || PerifericaSelezionata() < 0) return;
    c_.azioni.ApriPeriferica();
}

void FrmLPeriferiche::ListaPeriferiche_DblClick() { ApriPerButton_Click(); }

void FrmLPeriferiche::CancellaPerButton_Click() {
    if (!c_.azioni.PeriferichePermesse() || PerifericaSelezionata() < 0) return;
    c_.azioni.ChiediCancellazione(c_.righe.testo(ui_->ListaPeriferiche->currentIndex().row()));
}

void FrmLPeriferiche::ChiudiButton_Click() {
    c_.azioni.ListaChiusa();
    hide();
}

void FrmLPeriferiche::RiabilitaLPeriferiche(bool apriPer) {
    setEnabled(true);
    // False leaves the open button's state as it was; it does not disable the button.
    if (apriPer) {
        apriPer_ = true;
        AggiornaDiritti();
    }
}

void FrmLPeriferiche::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: hidden as by its close button, and kept.
    e->ignore();
    // While disabled, another window is in progress, so the close request is dropped and
    // ListaChiusa is not called.
    if (isEnabled()) ChiudiButton_Click();
}

} // namespace korb
