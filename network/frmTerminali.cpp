/*
 * Shows the model's working copy as a drop-down of stations and two panel lists, and passes each
 * move to the model before touching the lists. Mostra calls Carica, which reloads the model and
 * then fills from the top down: the stations, the choice of the first one, then its two panel
 * lists. The event filter is edited in a second window, created once in the constructor, and this
 * window stays disabled until that one reports back. Saving closes the window only on success,
 * while cancelling empties SerialiEdit and closes.
 */
#include "network/frmTerminali.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "network/AssegnazioneTerminali.h"
#include "network/frmTermEventi.h"
#include "platform/Testi.h"
#include "ui_frmTerminali.h"

namespace korb {

namespace {

// The number is stored in the item because the lists are sorted by text, so a row cannot identify
// an entry.
QListWidgetItem* Voce(const QString& testo, int16_t dato) {
    auto* v = new QListWidgetItem(testo);
    v->setData(Qt::UserRole, int(dato));
    return v;
}

// Selects the item at `riga`, or the last one when the list is shorter; none in an empty list.
void SelezionaA(QListWidget* l, int riga) {
    l->clearSelection();
    if (l->count() == 0) return;
    // After row 4 of five is removed, four items remain and row 3 is selected; after row 1 is
    // removed, row 1 is the item that followed it.
    QListWidgetItem* v = l->item(std::min(riga, l->count() - 1));
    l->setCurrentItem(v);
    v->setSelected(true);
}

} // namespace

frmTerminali::frmTerminali(Collegamenti c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), c_(std::move(c)), ui_(std::make_unique<Ui::frmTerminali>()) {
    ui_->setupUi(this);
    for (int i = 0; i < 2; ++i) {
        ListaAlcune(i)->setSortingEnabled(true);
        // itemClicked comes from the mouse only, so code that changes a selection calls
        // UpdateTogliAggiungi itself.
        connect(ListaAlcune(i), &QListWidget::itemClicked, this, [this] { UpdateTogliAggiungi(); });
    }
    // activated is emitted for a choice by the user, not for setCurrentIndex; LoadListaTerminali
    // therefore calls the handler directly.
    connect(ui_->ListaTerminali, &QComboBox::activated, this, &frmTerminali::ListaTerminali_Click);
    connect(ui_->AggiungiButton, &QPushButton::clicked, this, &frmTerminali::Aggiungi);
    connect(ui_->TogliButton, &QPushButton::clicked, this, &frmTerminali::Togli);
    connect(ui_->FiltroEventiButton, &QPushButton::clicked, this, &frmTerminali::FiltroEventiButton_Click);
    connect(ui_->RegistraButton, &QPushButton::clicked, this, &frmTerminali::RegistraButton_Click);
    connect(ui_->AnnullaButton, &QPushButton::clicked, this, &frmTerminali::AnnullaButton_Click);
    termEventi_ = std::make_unique<frmTermEventi>(frmTermEventi::Collegamenti{c_.modello, c_.nomi, [this] { setEnabled(true); }}, this);
}

frmTerminali::~frmTerminali() = default;

QListWidget* frmTerminali::ListaAlcune(int i) const { return i == 0 ? ui_->ListaAlcune0 : i == 1 ? ui_->ListaAlcune1 : nullptr; }
QGroupBox* frmTerminali::FrmElenchi(int i) const { return i == 0 ? ui_->FrmElenchi0 : i == 1 ? ui_->FrmElenchi1 : nullptr; }

void frmTerminali::Mostra() {
    Carica();
    show();
    raise();
    activateWindow();
}

void frmTerminali::Carica() {
    Passi p(QStringLiteral("frmTerminali:Load"));
    p.passo([&] {
        const Testi& t = Testi::istanza();
        FrmElenchi(0)->setTitle(t.Testo(291));
        FrmElenchi(1)->setTitle(t.Testo(292));
        ui_->FiltroEventiButton->setText(t.Testo(315));
        ui_->RegistraButton->setText(t.Testo(167));
        ui_->AnnullaButton->setText(t.Testo(168));
        QFont f = font();
        f.setFamily(t.FontName());
        // findChildren is recursive, so the widgets of the filter window get this font family too.
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(f);
    });
    if (avviso_) avviso_->close();
    // chiudi hides an open filter window without running its callback, which leaves this window
    // disabled; it has to be enabled again before the next use.
    setEnabled(true);
    // Must come before the lists are filled, since they are read from the model's working copy.
    c_.modello.Carica();
    p.passo([&] { LoadListaTerminali(); });
    p.passo([&] {
        adjustSize();
        Schermo::CentraForm(*this);
    });
}

void frmTerminali::LoadListaTerminali() {
    ui_->ListaTerminali->clear();
    for (int i = 0; i < 2; ++i) ListaAlcune(i)->clear();
    const QList<AssegnazioneTerminali::Voce> voci = c_.modello.LoadListaTerminali();
    for (const AssegnazioneTerminali::Voce& v : voci) ui_->ListaTerminali->addItem(v.testo, int(v.dato));
    const bool ci = !voci.isEmpty();
    ui_->ListaTerminali->setVisible(ci);
    ListaAlcune(1)->setVisible(ci);
    ui_->FiltroEventiButton->setEnabled(false);
    if (ci) {
        ui_->ListaTerminali->setCurrentIndex(0);
        ListaTerminali_Click(0);
    } else {
        // Without a station the choice handler does not run, so the buttons of the emptied lists
        // are hidden here.
        UpdateTogliAggiungi();
    }
}

void frmTerminali::ListaTerminali_Click(int indice) {
    if (indice < 0 || indice >= ui_->ListaTerminali->count()) return;
    // The station is chosen first because the calls after it take no station and depend on the
    // model's current one.
    c_.modello.ScegliStazione(int16_t(ui_->ListaTerminali->itemData(indice).toInt()));
    ui_->FiltroEventiButton->setEnabled(c_.modello.StazioneRemota());
    LoadListaQuali();
    LoadListaDisponibili();
}

void frmTerminali::AddListaQuali(int16_t voce, const QString& testo) { ListaAlcune(1)->addItem(Voce(testo, voce)); }

// Leaves the right list without a selection, while LoadListaDisponibili selects its first entry;
// after a change of station the add button can thus show at once, and the remove button stays
// hidden until a click.
void frmTerminali::LoadListaQuali() {
    ListaAlcune(1)->clear();
    for (const AssegnazioneTerminali::Voce& v : c_.modello.LoadListaQuali()) AddListaQuali(v.dato, v.testo);
    ListaAlcune(1)->clearSelection();
    UpdateTogliAggiungi();
}

void frmTerminali::LoadListaDisponibili() {
    QListWidget* l = ListaAlcune(0);
    l->clear();
    for (const AssegnazioneTerminali::Voce& v : c_.modello.LoadListaDisponibili()) l->addItem(Voce(v.testo, v.dato));
    SelezionaA(l, 0);
    UpdateTogliAggiungi();
}

void frmTerminali::UpdateTogliAggiungi() {
    ui_->AggiungiButton->setVisible(!ListaAlcune(0)->selectedItems().isEmpty());
    ui_->TogliButton->setVisible(!ListaAlcune(1)->selectedItems().isEmpty());
}

void frmTerminali::Aggiungi() {
    QListWidget* da = ListaAlcune(0);
    QListWidgetItem* scelta = da->selectedItems().value(0);
    if (!scelta) return;
    const int riga = da->row(scelta);
    // The model returns the number that the entry carries in the right list; on 0 both lists stay
    // as they are.
    const int16_t voce = c_.modello.Aggiungi(int16_t(scelta->data(Qt::UserRole).toInt()));
    if (voce == 0) return;
    // Copied now, because the item is deleted on the next line; takeItem leaves its ownership with
    // the caller.
    const QString testo = scelta->text();
    delete da->takeItem(riga);
    AddListaQuali(voce, testo);
    QListWidget* a = ListaAlcune(1);
    a->clearSelection();
    // The sorted list may have put the new entry in any row, so it is found again by its number.
    for (int i = 0; i < a->count(); ++i)
        if (a->item(i)->data(Qt::UserRole).toInt() == voce) {
            a->setCurrentItem(a->item(i));
            a->item(i)->setSelected(true);
        }
    // Selects the entry that moved up into the freed row, so that repeated clicks add one panel
    // after another.
    SelezionaA(da, riga);
    UpdateTogliAggiungi();
}

void frmTerminali::Togli() {
    QListWidget* da = ListaAlcune(1);
    QListWidgetItem* scelta = da->selectedItems().value(0);
    if (!scelta) return;
    const int riga = da->row(scelta);
    const int16_t idx = c_.modello.Togli(int16_t(scelta->data(Qt::UserRole).toInt()));
    const QString testo = scelta->text();
    delete da->takeItem(riga);
    // The entry has already left the right list; it appears on the left only when the model gives
    // it a positive number there.
    if (idx > 0) {
        QListWidget* a = ListaAlcune(0);
        QListWidgetItem* v = Voce(testo, idx);
        a->addItem(v);
        a->clearSelection();
        a->setCurrentItem(v);
        v->setSelected(true);
    }
    SelezionaA(da, riga);
    UpdateTogliAggiungi();
}

void frmTerminali::FiltroEventiButton_Click() {
    if (c_.modello.Stazione < 1) return;
    setEnabled(false);
    termEventi_->ApriFiltroTerminale(c_.modello.Linea, c_.modello.Stazione);
}

void frmTerminali::RegistraButton_Click() {
    const Esito e = c_.modello.Registra();
    if (!e.ok()) {
        const Testi& t = Testi::istanza();
        DisposizioneFinestre::Avviso(avviso_, *this, QStringLiteral("AvvisoTerminali"), t.Testo(117), t.Testo(TestoNonSalvato),
                                     e.descrizione);
        return;
    }
    chiudi();
}

void frmTerminali::AnnullaButton_Click() {
    // Dropping the edit is enough: Mostra reloads the model before the lists are shown again.
    c_.modello.SerialiEdit.svuota();
    chiudi();
}

// Escape takes the cancel path too; otherwise the main window would not be enabled again.
void frmTerminali::reject() { AnnullaButton_Click(); }

void frmTerminali::chiudi() {
    if (avviso_) avviso_->close();
    if (termEventi_) termEventi_->hide();
    hide();
    if (c_.abilitaPrincipale) c_.abilitaPrincipale();
}

} // namespace korb
