/*
 * Turns clicks and double-clicks into row numbers for the model and moves no zone itself, since
 * both list views are attached directly to the model's own list models. The window registers as
 * the model's view while it exists, and the model shows or hides it through that interface. Escape
 * and a close request both go to the model's AnnullaButton_Click instead of hiding the window
 * here.
 */
#include "events/finestre/frmDisabilita.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "ui_frmDisabilita.h"

#include <QCloseEvent>
#include <QFont>
#include <QItemSelectionModel>

namespace korb {

frmDisabilita::frmDisabilita(ModelloDisabilita& modello, QWidget* parent)
    : QDialog(parent), modello_(modello), ui_(std::make_unique<Ui::frmDisabilita>()) {
    ui_->setupUi(this);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);   // no border, no control box
    ui_->ListaAlcune_0->setModel(&modello_.ListaAlcune(0));
    ui_->ListaAlcune_1->setModel(&modello_.ListaAlcune(1));
    connect(ui_->AggiungiButton, &QPushButton::clicked, this,
            [this] { modello_.DisabilitaSelezionata(rigaSelezionata(ui_->ListaAlcune_0)); });
    connect(ui_->TogliButton, &QPushButton::clicked, this,
            [this] { modello_.RiabilitaSelezionata(rigaSelezionata(ui_->ListaAlcune_1)); });
    connect(ui_->ListaAlcune_0, &QListView::doubleClicked, this,
            [this](const QModelIndex& i) { modello_.DisabilitaSelezionata(i.row()); });
    connect(ui_->ListaAlcune_1, &QListView::doubleClicked, this,
            [this](const QModelIndex& i) { modello_.RiabilitaSelezionata(i.row()); });
    connect(ui_->AnnullaButton, &QPushButton::clicked, this, [this] { modello_.AnnullaButton_Click(); });
    CaricaTestiDisabilita();
    // Comes last, so that a call arriving through the view interface finds widgets, list models
    // and captions already in place.
    modello_.ImpostaVista(this);
}

frmDisabilita::~frmDisabilita() { modello_.ImpostaVista(nullptr); }

// Gives -1 when nothing is selected, and that -1 is passed on to the model, which therefore has to
// accept it as a row. With several rows selected, only the first index returned counts.
int frmDisabilita::rigaSelezionata(const QListView* lista) {
    const QItemSelectionModel* s = lista->selectionModel();
    if (!s) return -1;
    const QModelIndexList righe = s->selectedRows();
    return righe.isEmpty() ? -1 : righe.front().row();
}

void frmDisabilita::CaricaTestiDisabilita() {
    const Testi& t = Testi::istanza();
    ui_->frmlistaAlcune->setTitle(modello_.Didascalia());
    ui_->FrmElenchi_0->setTitle(t.Testo(ModelloDisabilita::TestoAbilitate));
    ui_->FrmElenchi_1->setTitle(t.Testo(ModelloDisabilita::TestoDisabilitate));
    ui_->AnnullaButton->setText(t.Testo(ModelloDisabilita::TestoChiudi));
    Schermo::FontLingua({this});
}

void frmDisabilita::Mostra() {
    CaricaTestiDisabilita();
    Schermo::CentraForm(*this);
    show();
    raise();
    activateWindow();
}

void frmDisabilita::Nascondi() { hide(); }

void frmDisabilita::reject() { modello_.AnnullaButton_Click(); }

// The event is refused so that Qt does not close the window on its own.
void frmDisabilita::closeEvent(QCloseEvent* e) {
    e->ignore();
    modello_.AnnullaButton_Click();
}

} // namespace korb
