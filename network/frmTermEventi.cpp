/*
 * Moves event types between a list of those not forwarded (0) and one of those forwarded (1), and
 * turns the result back into a filter string with one character per type. ApriFiltroTerminale has
 * to run first: it stores the station and fills both lists from the model. After that the lists
 * themselves hold the edit, and the model changes only when RegistraButton_Click rebuilds the
 * string from them. Saving, cancelling and reject all end in chiudi, which hands control back
 * through the chiusa callback.
 */
#include "network/frmTermEventi.h"

#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "network/AssegnazioneTerminali.h"
#include "platform/Testi.h"
#include "ui_frmTermEventi.h"

#include <QApplication>

namespace korb {

frmTermEventi::frmTermEventi(Collegamenti c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), c_(std::move(c)), ui_(std::make_unique<Ui::frmTermEventi>()) {
    ui_->setupUi(this);
    for (int i = 0; i < 2; ++i) {
        ListaAlcune(i)->setSortingEnabled(true);
        connect(ListaAlcune(i), &QListWidget::itemDoubleClicked, this, [this, i](QListWidgetItem* v) { sposta(i, v); });
    }
    connect(ui_->AggiungiButton, &QPushButton::clicked, this, &frmTermEventi::AggiungiButton_Click);
    connect(ui_->TogliButton, &QPushButton::clicked, this, &frmTermEventi::TogliButton_Click);
    connect(ui_->RegistraButton, &QPushButton::clicked, this, &frmTermEventi::RegistraButton_Click);
    connect(ui_->AnnullaButton, &QPushButton::clicked, this, &frmTermEventi::AnnullaButton_Click);
}

frmTermEventi::~frmTermEventi() = default;

QListWidget* frmTermEventi::ListaAlcune(int i) const { return i == 0 ? ui_->ListaAlcune0 : i == 1 ? ui_->ListaAlcune1 : nullptr; }
QGroupBox* frmTermEventi::FrmElenchi(int i) const { return i == 0 ? ui_->FrmElenchi0 : i == 1 ? ui_->FrmElenchi1 : nullptr; }

void frmTermEventi::ApriFiltroTerminale(int16_t linea, int16_t stazione) {
    Passi p(QStringLiteral("frmTermEventi:ApriFiltroTerminale"));
    linea_ = linea;
    stazione_ = stazione;
    p.passo([&] {
        for (int i = 0; i < 2; ++i) ListaAlcune(i)->clear();
        const int n = c_.nomi.NumTipiEvento;
        const QString filtro = c_.modello.FiltroStazione(stazione, n);
        // Types count from 1 and characters from 0, so type 3 is read at position 2; at() needs a
        // filter of at least n characters.
        for (int t = 1; t <= n; ++t) {
            // An odd digit forwards, as the filter has always been read here.
            const QChar ch = filtro.at(t - 1);
            const bool inoltrato = ch.isDigit() && ch.digitValue() % 2 == 1;
            auto* v = new QListWidgetItem(c_.nomi.nome(t));
            // The lists sort by text, so a row says nothing about the type; the number travels
            // with the item.
            v->setData(Qt::UserRole, t);
            ListaAlcune(inoltrato ? 1 : 0)->addItem(v);
        }
    });
    p.passo([&] {
        const Testi& t = Testi::istanza();
        ui_->frmlistaAlcune->setTitle(t.Testo(315) + QStringLiteral(" :") + QLatin1Char(' ') +
                                      c_.modello.TitoloStazione(linea, stazione));
        FrmElenchi(0)->setTitle(t.Testo(316));
        FrmElenchi(1)->setTitle(t.Testo(317));
        ui_->RegistraButton->setText(t.Testo(167));
        ui_->AnnullaButton->setText(t.Testo(252));
        QFont f = font();
        f.setFamily(t.FontName());
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(f);
        adjustSize();
        Schermo::CentraForm(*this);
    });
    show();
    raise();
    activateWindow();
}

// takeItem releases the item from its list and addItem gives it to the other one (1 - da), so the
// same object moves with its number. The buttons pass null when nothing is selected, which only
// beeps.
void frmTermEventi::sposta(int da, QListWidgetItem* voce) {
    if (!voce) {
        QApplication::beep();
        return;
    }
    QListWidget* sorgente = ListaAlcune(da);
    QListWidgetItem* v = sorgente->takeItem(sorgente->row(voce));
    ListaAlcune(1 - da)->addItem(v);
    ListaAlcune(1 - da)->setCurrentItem(v);
}

void frmTermEventi::AggiungiButton_Click() { sposta(0, ListaAlcune(0)->selectedItems().value(0)); }
void frmTermEventi::TogliButton_Click() { sposta(1, ListaAlcune(1)->selectedItems().value(0)); }

void frmTermEventi::RegistraButton_Click() {
    // Starts with every type forwarded and clears those in the left list: with 5 types, and 2 and
    // 4 on the left, the result is "10101".
    QString filtro(c_.nomi.NumTipiEvento, QLatin1Char('1'));
    QListWidget* esclusi = ListaAlcune(0);
    for (int i = 0; i < esclusi->count(); ++i) {
        const int t = esclusi->item(i)->data(Qt::UserRole).toInt();
        if (t >= 1 && t <= filtro.size()) filtro[t - 1] = QLatin1Char('0');
    }
    c_.modello.ImpostaFiltro(stazione_, filtro);
    chiudi();
}

void frmTermEventi::AnnullaButton_Click() { chiudi(); }

// Escape arrives here; the base version would hide the window without calling chiusa.
void frmTermEventi::reject() { AnnullaButton_Click(); }

void frmTermEventi::chiudi() {
    hide();
    if (c_.chiusa) c_.chiusa();
}

} // namespace korb
