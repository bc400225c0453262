/*
 * Builds in code a dialog with a description field and two equal halves, and works on the line of
 * the edit buffer chosen by the row it was given. A click writes the current half and zone into
 * the buffer before another window or a buffer function uses them, so these must be set first.
 * Windows opened from here receive the callback made by riabilita, which reloads both lists and
 * enables this dialog again. Every way of closing ends in chiudi, which reports the result once.
 * Halves count from 0 in the widget arrays and modules from 1 in the buffer, so half 0 is module
 * 1.
 */
#include "peripherals/finestre/FrmLineaAna.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/Periferica.h"
#include "peripherals/ZoneInModifica.h"
#include "peripherals/finestre/FrmNmSensore.h"
#include "platform/Testi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

FrmLineaAna::FrmLineaAna(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("FrmLineaAna"));
    // close() also schedules the deletion of the dialog, so whoever keeps a pointer to it needs
    // one that notices this, as riabilita does.
    setAttribute(Qt::WA_DeleteOnClose);
    c_.modifica.LineaCorrente = int16_t(c_.riga + 1);
    auto* esterno = new QVBoxLayout(this);
    frmLinea_ = new QGroupBox(this);
    frmLinea_->setObjectName(QStringLiteral("FrmLinea"));
    esterno->addWidget(frmLinea_);
    auto* g = new QGridLayout(frmLinea_);
    frmDescrizione_ = new QGroupBox(frmLinea_);
    frmDescrizione_->setObjectName(QStringLiteral("FrmDescrizione"));
    auto* ld = new QVBoxLayout(frmDescrizione_);
    descr_ = new QLineEdit(frmDescrizione_);
    descr_->setObjectName(QStringLiteral("DescrLinea"));
    descr_->setMaxLength(30);
    ld->addWidget(descr_);
    g->addWidget(frmDescrizione_, 0, 0, 1, 2);
    for (int k = 0; k < 2; ++k) {
        auto* f = new QGroupBox(frmLinea_);
        f->setObjectName(QStringLiteral("FrmSensoriSlot_%1").arg(k));
        auto* l = new QVBoxLayout(f);
        auto* lista = new QListWidget(f);
        lista->setObjectName(QStringLiteral("ListaSensoriSlot_%1").arg(k));
        auto* per = new QCheckBox(f);
        per->setObjectName(QStringLiteral("Perzona_%1").arg(k));
        auto* b = new QHBoxLayout;
        // Captures by reference, which is sound because it is called only within this pass of the
        // loop. For k = 1 the first button is named AddSensoreSlot_1.
        auto bottone = [&](const char* nome) {
            auto* p = new QPushButton(f);
            p->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(k));
            b->addWidget(p);
            return p;
        };
        add_[size_t(k)] = bottone("AddSensoreSlot");
        apri_[size_t(k)] = bottone("ApriSensoreSlot");
        del_[size_t(k)] = bottone("DelSensoreSlot");
        l->addWidget(lista, 1);
        l->addWidget(per);
        l->addLayout(b);
        g->addWidget(f, 1, k);
        frmSensori_[size_t(k)] = f;
        lista_[size_t(k)] = lista;
        perzona_[size_t(k)] = per;
        // k is captured by value, so each connection keeps its own half after the loop has moved
        // on.
        connect(per, &QCheckBox::clicked, this, [this, k] { Perzona_Click(k); });
        connect(add_[size_t(k)], &QPushButton::clicked, this, [this, k] { AddSensoreSlot_Click(k); });
        connect(apri_[size_t(k)], &QPushButton::clicked, this, [this, k] { ApriSensoreSlot_Click(k); });
        connect(lista, &QListWidget::itemDoubleClicked, this, [this, k] { ApriSensoreSlot_Click(k); });
        connect(del_[size_t(k)], &QPushButton::clicked, this, [this, k] { DelSensoreSlot_Click(k); });
    }
    auto* bottoni = new QHBoxLayout;
    continua_ = new QPushButton(this);
    continua_->setObjectName(QStringLiteral("ContinuaButton"));
    annulla_ = new QPushButton(this);
    annulla_->setObjectName(QStringLiteral("AnnullaButton"));
    bottoni->addStretch();
    bottoni->addWidget(continua_);
    bottoni->addWidget(annulla_);
    esterno->addLayout(bottoni);
    connect(continua_, &QPushButton::clicked, this, [this] { ContinuaButton_Click(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { AnnullaButton_Click(); });

    LoadLinea();
    RefreshLingua();
    frmLinea_->setTitle(c_.testoRiga.trimmed());
    setWindowTitle(c_.testoRiga.trimmed());
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
    else Schermo::CentraForm(*this);
}

FrmLineaAna::~FrmLineaAna() = default;

void FrmLineaAna::LoadLinea() {
    // Without a current line the description stays empty, and ContinuaButton_Click then has
    // nowhere to write it.
    if (const LineaSlot* L = LineaCorrenteSlot(c_.modifica)) descr_->setText(L->Descrizione);
    LoadListaSensoriSlot(1);
    LoadListaSensoriSlot(2);
}

void FrmLineaAna::LoadListaSensoriSlot(int m) {
    if (m < 1 || m > 2) return;
    const size_t k = size_t(m - 1);
    // The rows are kept because NuovoNumSensore passes them on when it looks for a number. The
    // korb:: prefix is needed: the member function of the same name would hide the free one.
    righe_[k] = korb::ListaSensoriSlot(c_.modifica, m, perzona_[k]->isChecked());
    QListWidget& l = *lista_[k];
    l.clear();
    for (const RigaLista& r : righe_[k]) {
        auto* item = new QListWidgetItem(r.testo, &l);
        // The zone number travels with the item, so opening and removing do not depend on the
        // row's text or on the order chosen with the check box.
        item->setData(Qt::UserRole, r.dato);
    }
    // Selecting the first row lets open and remove work at once; in an empty list there is no
    // current item and both beep.
    if (l.count() > 0) l.setCurrentRow(0);
}

int16_t FrmLineaAna::NuovoNumSensore(int k) { return NuovoNumSensoreSlot(c_.modifica, k + 1, righe_[size_t(k)]); }

void FrmLineaAna::RefreshLingua() {
    const Testi& t = Testi::istanza();
    frmDescrizione_->setTitle(t.Testo(472));
    for (int k = 0; k < 2; ++k) {
        frmSensori_[size_t(k)]->setTitle(t.Testo(k == 0 ? 480 : 481));
        perzona_[size_t(k)]->setText(t.Testo(489));
        add_[size_t(k)]->setText(t.Testo(158));
        apri_[size_t(k)]->setText(t.Testo(157));
        del_[size_t(k)]->setText(t.Testo(165));
    }
    continua_->setText(t.Testo(329));
    annulla_->setText(t.Testo(328));
    std::vector<QWidget*> w{frmLinea_, frmDescrizione_, continua_, annulla_};
    for (int k = 0; k < 2; ++k)
        for (QWidget* x : std::initializer_list<QWidget*>{frmSensori_[size_t(k)], perzona_[size_t(k)], add_[size_t(k)],
                                                          apri_[size_t(k)], del_[size_t(k)]})
            w.push_back(x);
    Schermo::FontLingua(w);
}

void FrmLineaAna::Perzona_Click(int k) { LoadListaSensoriSlot(k + 1); }

// Makes the callback for windows opened from here. It may run after this dialog is gone, so it
// holds a guarded pointer and then does nothing. Both halves are reloaded, whichever one was being
// worked on.
std::function<void()> FrmLineaAna::riabilita() {
    QPointer<FrmLineaAna> io(this);
    return [io] {
        if (!io) return;
        io->LoadListaSensoriSlot(1);
        io->LoadListaSensoriSlot(2);
        io->setEnabled(true);
        io->activateWindow();
    };
}

void FrmLineaAna::AddSensoreSlot_Click(int k) {
    if (chiusa_ || numerazione_) return;
    ModificaPeriferica& m = c_.modifica;
    m.SottoLineaCorrente = int16_t(k + 1);
    // Checked before the window is disabled, so a refusal leaves it usable: 99 is still accepted,
    // 100 beeps and stops.
    if (NuovoNumSensore(k) >= 100) {
        m.Beep();
        return;
    }
    // The buffer tells the two paths apart by this value: -1 for a zone to be added, 0 when
    // ApriSensoreSlot_Click opens an existing one.
    m.SensoreNuovo = -1;
    setEnabled(false);
    numerazione_ = new FrmNmSensore(m, c_.zone, riabilita(), this);
    DisposizioneFinestre::PossiediDa(*numerazione_, *this);
    numerazione_->show();
}

void FrmLineaAna::ApriSensoreSlot_Click(int k) {
    if (chiusa_) return;
    ModificaPeriferica& m = c_.modifica;
    m.SottoLineaCorrente = int16_t(k + 1);
    QListWidgetItem* item = lista_[size_t(k)]->currentItem();
    if (!item) {
        m.Beep();
        return;
    }
    m.SensoreCorrente = int16_t(item->data(Qt::UserRole).toInt());
    m.SensoreNuovo = 0;
    setEnabled(false);
    const std::function<void()> r = riabilita();
    // If no zone window was shown, nobody else would call r, and this dialog would stay disabled;
    // so it is run here.
    if (!c_.zone || !c_.zone->MostraZona(FinestraZona::frmSensAna, r)) r();
}

void FrmLineaAna::DelSensoreSlot_Click(int k) {
    if (chiusa_) return;
    ModificaPeriferica& m = c_.modifica;
    m.SottoLineaCorrente = int16_t(k + 1);
    QListWidgetItem* item = lista_[size_t(k)]->currentItem();
    if (!item) {
        m.Beep();
        return;
    }
    // The list is reloaded only when the removal reports success; otherwise the selection stays
    // where it was.
    if (korb::DelSensoreSlot(m, k + 1, int16_t(item->data(Qt::UserRole).toInt()))) LoadListaSensoriSlot(k + 1);
}

void FrmLineaAna::ContinuaButton_Click() {
    if (chiusa_) return;
    if (LineaSlot* L = LineaCorrenteSlot(c_.modifica)) L->Descrizione = descr_->text();
    chiudi(true);
}

void FrmLineaAna::AnnullaButton_Click() {
    if (!chiusa_) chiudi(false);
}

// The order matters. chiusa_ goes first, so that the closeEvent raised by close() does not cancel
// again and later clicks are ignored. The callback is moved out of the member before closing, so
// it runs at most once and after the window has closed.
void FrmLineaAna::chiudi(bool registrato) {
    chiusa_ = true;
    if (numerazione_) numerazione_->close();
    const auto allaChiusura = std::exchange(c_.allaChiusura, {});
    close();
    if (allaChiusura) allaChiusura(registrato);
}

void FrmLineaAna::closeEvent(QCloseEvent* e) {
    // Closing from the title bar counts as a cancel and reports false to the opener.
    if (!chiusa_) AnnullaButton_Click();
    e->accept();
}

} // namespace korb
