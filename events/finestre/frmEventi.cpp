/*
 * Loads the event types and sounds from the filter model, shows the settings shared by the
 * selected types, and writes each operator change back to the model's working copy. Mostra runs
 * Carica on every opening, which opens the model first, then fills the lists and finally calls
 * ListEV_Click to show the first type. The change handlers pass the whole selection to the model,
 * and saving, cancelling and Escape end in chiudi, except that a failed save returns before it.
 */
#include "events/finestre/frmEventi.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "events/ModelloFiltri.h"
#include "platform/Testi.h"
#include "ui_frmEventi.h"

#include <QFont>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <array>

namespace korb {

frmEventi::frmEventi(Collegamenti c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      c_(std::move(c)), ui_(std::make_unique<Ui::frmEventi>()) {
    ui_->setupUi(this);
    setModal(false);
    // Only what the operator does is a change: `clicked` and `activated` are not sent when the
    // window itself sets a control to show the selection.
    connect(ui_->ListEV, &QListWidget::itemSelectionChanged, this, [this] { ListEV_Click(); });
    connect(ui_->BeepEv, &QCheckBox::clicked, this, [this] { BeepEv_Click(); });
    connect(ui_->MessEv, &QCheckBox::clicked, this, [this] { MessEv_Click(); });
    connect(ui_->StampEv, &QCheckBox::clicked, this, [this] { StampEv_Click(); });
    connect(ui_->RipetiSuono, &QCheckBox::clicked, this, [this] { RipetiSuono_Click(); });
    // k is captured by value, so each button reports its own index; a reference would outlive the
    // loop variable.
    for (int k = 0; k <= 3; ++k) connect(AttEv(k), &QRadioButton::clicked, this, [this, k] { AttEv_Click(k); });
    connect(ui_->ListaSuoni, &QComboBox::activated, this, [this](int i) { ListaSuoni_Click(i); });
    connect(ui_->ImpEvButton, &QPushButton::clicked, this, [this] { ImpEvButton_Click(); });
    connect(ui_->AnnullaEvButton, &QPushButton::clicked, this, [this] { AnnullaEvButton_Click(); });
}

frmEventi::~frmEventi() = default;

// The index is also the view number kept in the model: ListEV_Click looks a button up by s.vista,
// and AttEv_Click stores k as the view. Reordering the array would change the meaning of stored
// settings.
QRadioButton* frmEventi::AttEv(int k) const {
    const std::array<QRadioButton*, 4> b{ui_->AttEv_0, ui_->AttEv_1, ui_->AttEv_2, ui_->AttEv_3};
    return k >= 0 && k < int(b.size()) ? b[size_t(k)] : nullptr;
}

void frmEventi::Mostra() {
    Carica();
    show();
    raise();
    activateWindow();
}

void frmEventi::Carica() {
    Passi p(QStringLiteral("frmEventi:Load"));
    const Testi& t = Testi::istanza();
    p.passo([&] {
        setWindowTitle(t.Testo(166));
        ui_->frmClassEventi->setTitle(t.Testo(166));
        ui_->ImpEvButton->setText(t.Testo(167));
        ui_->AnnullaEvButton->setText(t.Testo(168));
        ui_->BeepEv->setText(t.Testo(169));
        ui_->MessEv->setText(t.Testo(170));
        ui_->StampEv->setText(t.Testo(210));
        ui_->RipetiSuono->setText(t.Testo(209));
        ui_->AttEv_1->setText(t.Testo(172));
        ui_->AttEv_2->setText(t.Testo(174));
        ui_->AttEv_3->setText(t.Testo(173));
        ui_->AttEv_0->setText(t.Testo(175));
        ui_->LabelAtt->setTitle(t.Testo(171));
        Schermo::FontLingua({ui_->frmClassEventi, ui_->FrmCfg, ui_->LabelAtt, ui_->BeepEv, ui_->MessEv, ui_->StampEv,
                             ui_->RipetiSuono, ui_->ListaSuoni, ui_->ImpEvButton, ui_->AnnullaEvButton, AttEv(0), AttEv(1),
                             AttEv(2), AttEv(3)});
    });
    // Has to come before the lists are filled, because the type count, type names and sound names
    // below are read from the opened model.
    c_.modello.Apri();
    p.passo([&] {
        // Filled without showing each item added; the first item is shown once the list is whole.
        const QSignalBlocker blocco(ui_->ListEV);
        ui_->ListEV->clear();
        for (int tipo = 1; tipo <= c_.modello.NumTipi(); ++tipo) {
            auto* v = new QListWidgetItem(c_.modello.NomeTipo(int16_t(tipo)));
            // The type number travels with the item because a sorted list gives no fixed link
            // between row and type. Selezionati reads it back from here, never from the row.
            v->setData(Qt::UserRole, tipo);
            ui_->ListEV->addItem(v);
        }
        ui_->ListaSuoni->clear();
        // The position in this list serves as the sound number in both directions: ListEV_Click
        // selects entry s.suono and ListaSuoni_Click stores the chosen index. The names must
        // therefore stay in the order of the sound numbers.
        ui_->ListaSuoni->addItems(c_.modello.NomiSuoni(t.Testo(169)));
        if (ui_->ListEV->count() > 0) ui_->ListEV->setCurrentRow(0);
    });
    // The selection made above sent no signal because the list was blocked, so the settings are
    // shown by this direct call.
    p.passo([&] { ListEV_Click(); });
    p.passo([&] {
        // Sized before centring, since the centre depends on the final size.
        adjustSize();
        Schermo::CentraForm(*this);
    });
}

std::vector<int16_t> frmEventi::Selezionati() const {
    std::vector<int16_t> tipi;
    for (int i = 0; i < ui_->ListEV->count(); ++i)
        if (const QListWidgetItem* v = ui_->ListEV->item(i); v->isSelected())
            tipi.push_back(int16_t(v->data(Qt::UserRole).toInt()));
    return tipi;
}

// The current item and the selection are separate things in the list: an item can be current with
// nothing selected. In that case the function returns and the controls keep what they last showed.
void frmEventi::ListEV_Click() {
    if (!ui_->ListEV->currentItem()) return;
    const QListWidgetItem* primo = nullptr;   // the first selected item from the top
    for (int i = 0; i < ui_->ListEV->count() && !primo; ++i)
        if (ui_->ListEV->item(i)->isSelected()) primo = ui_->ListEV->item(i);
    if (!primo) return;
    const ModelloFiltri::Scelta s = c_.modello.Selezione(Selezionati());
    ui_->BeepEv->setChecked(s.beep);
    ui_->MessEv->setChecked(s.mess);
    ui_->StampEv->setChecked(s.stampa);
    ui_->RipetiSuono->setChecked(s.ripeti);
    // Relies on s.vista being 0 to 3, as AttEv gives nullptr outside that range.
    AttEv(s.vista)->setChecked(true);
    // With s.neutra set, the sound list keeps its previous entry, the repetition box is enabled
    // whatever the sound, and the frame has no title. Otherwise sound 0 disables the repetition
    // box, while sound 3, for example, enables it.
    if (!s.neutra) ui_->ListaSuoni->setCurrentIndex(s.suono);
    ui_->RipetiSuono->setEnabled(s.neutra || s.suono != 0);
    ui_->FrmCfg->setTitle(s.neutra ? QString() : primo->text());
    visibilitaSuono();
}

void frmEventi::BeepEv_Click() {
    // There is no early return here, unlike in the other handlers, so the sound controls follow
    // the box even when no item is current.
    if (ui_->ListEV->currentItem()) c_.modello.ImpostaBeep(Selezionati(), ui_->BeepEv->isChecked());
    visibilitaSuono();
    ui_->ListEV->setFocus();
}

void frmEventi::MessEv_Click() {
    if (!ui_->ListEV->currentItem()) return;
    c_.modello.ImpostaMess(Selezionati(), ui_->MessEv->isChecked());
    ui_->ListEV->setFocus();
}

void frmEventi::StampEv_Click() {
    if (!ui_->ListEV->currentItem()) return;
    c_.modello.ImpostaStampa(Selezionati(), ui_->StampEv->isChecked());
    ui_->ListEV->setFocus();
}

void frmEventi::RipetiSuono_Click() {
    if (!ui_->ListEV->currentItem()) return;
    c_.modello.ImpostaRipeti(Selezionati(), ui_->RipetiSuono->isChecked());
    ui_->ListEV->setFocus();
}

void frmEventi::AttEv_Click(int k) {
    // An index outside 0 to 3 and a button that is not checked are both ignored, so only the
    // option now in force is written.
    if (!ui_->ListEV->currentItem() || !AttEv(k) || !AttEv(k)->isChecked()) return;
    c_.modello.ImpostaVista(Selezionati(), int16_t(k));
    ui_->ListEV->setFocus();
}

void frmEventi::ListaSuoni_Click(int indice) {
    if (!ui_->ListEV->currentItem()) return;
    const std::vector<int16_t> tipi = Selezionati();
    c_.modello.ImpostaSuono(tipi, int16_t(indice));
    if (!tipi.empty()) {
        // Reads the setting back from the model, so the repetition box shows what the model holds
        // after the sound change. The last selected type stands for the selection: with types 4
        // and 7 selected in that order, type 7 is read.
        const ModelloFiltri::Scelta ultimo = c_.modello.Selezione({tipi.back()});
        ui_->RipetiSuono->setChecked(ultimo.ripeti);
        ui_->RipetiSuono->setEnabled(ultimo.suono != 0);
    }
    ui_->ListEV->setFocus();
}

void frmEventi::visibilitaSuono() {
    const bool beep = ui_->BeepEv->isChecked();
    ui_->ListaSuoni->setVisible(beep);
    ui_->RipetiSuono->setVisible(beep);
}

void frmEventi::ImpEvButton_Click() {
    const Esito e = c_.modello.Salva();
    if (!e.ok()) {
        const Testi& t = Testi::istanza();
        DisposizioneFinestre::Avviso(avviso_, *this, QStringLiteral("AvvisoFrmEventi"), t.Testo(166), t.Testo(TestoNonSalvato),
                                     e.descrizione);
        return;
    }
    chiudi();
}

void frmEventi::AnnullaEvButton_Click() { chiudi(); }

// QDialog sends Escape here, and its close handling as well, so these ways out also enable the
// main window again.
void frmEventi::reject() { AnnullaEvButton_Click(); }

void frmEventi::chiudi() {
    // The warning of an earlier failed save may still be on screen. The QPointer turns null if
    // that box has been deleted, which makes this test enough.
    if (avviso_) avviso_->close();
    hide();
    // The callback may be left unset; calling an empty std::function would throw.
    if (c_.abilitaPrincipale) c_.abilitaPrincipale();
}

} // namespace korb
