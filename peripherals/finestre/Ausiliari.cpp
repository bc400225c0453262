/*
 * Builds a dialog with one row for each auxiliary input, filled from the panel edit buffer, and
 * writes the rows back only on the store button. In each row two check boxes are kept opposite by
 * Risposta_Click and ComeZona_Click, which call each other through imposta and also show or hide
 * the control belonging to their box. Every way of closing passes through chiudi, which runs the
 * caller's callback once.
 */
#include "peripherals/finestre/Ausiliari.h"

#include "base/Schermo.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "platform/Testi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

Ausiliari::Ausiliari(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("Ausiliari"));
    // The dialog deletes itself after closing, so code that may run later must hold it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    const Testi& t = Testi::istanza();
    setWindowTitle(t.Testo(418));
    auto* esterno = new QVBoxLayout(this);
    auto* frmAux = new QGroupBox(t.Testo(418), this);
    frmAux->setObjectName(QStringLiteral("frmAux"));
    esterno->addWidget(frmAux);
    auto* griglia = new QGridLayout(frmAux);
    auto* label1 = new QLabel(t.Testo(420), frmAux);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(t.Testo(421), frmAux);
    label2->setObjectName(QStringLiteral("Label2"));
    griglia->addWidget(label1, 0, 0);
    griglia->addWidget(label2, 0, 1);
    const Periferica& P = c_.modifica.PerInModifica;
    for (int i = 1; i <= NumIngressiAusiliari; ++i) {
        auto* riga = new QGroupBox(frmAux);
        // The frame's name counts from 0 and those of its controls from 1: row 1 is frmingrAus_0
        // with Risposta_1.
        riga->setObjectName(QStringLiteral("frmingrAus_%1").arg(i - 1));
        auto* l = new QHBoxLayout(riga);
        QCheckBox* r = new QCheckBox(riga);
        r->setObjectName(QStringLiteral("Risposta_%1").arg(i));
        QComboBox* tc = new QComboBox(riga);
        tc->setObjectName(QStringLiteral("ComboTelec_%1").arg(i));
        for (int k = 1; k <= NumIngressiAusiliari; ++k) tc->addItem(P.Telecomando[size_t(k)].Descrizione);
        const int16_t n = P.Ausiliario[size_t(i)].NumTelecomando;
        // Output n is entry n - 1. A number of 0, or one outside the list, leaves nothing
        // selected.
        tc->setCurrentIndex(n >= 1 && n <= NumIngressiAusiliari ? n - 1 : -1);
        tc->hide();
        QCheckBox* z = new QCheckBox(riga);
        z->setObjectName(QStringLiteral("ComeZona_%1").arg(i));
        QPushButton* b = new QPushButton(t.Testo(422), riga);
        b->setObjectName(QStringLiteral("ComeZonaButton_%1").arg(i));
        b->hide();
        b->setEnabled(c_.zone && c_.zone->ZonaDisponibile(FinestraZona::frmImpAux));
        l->addWidget(r);
        l->addWidget(tc, 1);
        l->addWidget(z);
        l->addWidget(b);
        griglia->addWidget(riga, i, 0, 1, 2);
        risposta_[size_t(i)] = r;
        telec_[size_t(i)] = tc;
        zona_[size_t(i)] = z;
        zonaButton_[size_t(i)] = b;
        // `clicked` comes only from the operator; the rules set the other box without it.
        connect(r, &QCheckBox::clicked, this, [this, i](bool v) { Risposta_Click(i, v); });
        connect(z, &QCheckBox::clicked, this, [this, i](bool v) { ComeZona_Click(i, v); });
        connect(b, &QPushButton::clicked, this, [this, i] { ComeZonaButton_Click(i); });
    }
    auto* bottoni = new QHBoxLayout;
    registra_ = new QPushButton(t.Testo(167), this);
    registra_->setObjectName(QStringLiteral("RegistraButton"));
    chiudiButton_ = new QPushButton(t.Testo(168), this);
    chiudiButton_->setObjectName(QStringLiteral("ChiudiButton"));
    bottoni->addStretch();
    bottoni->addWidget(registra_);
    bottoni->addWidget(chiudiButton_);
    esterno->addLayout(bottoni);
    connect(registra_, &QPushButton::clicked, this, [this] { RegistraButton_Click(); });
    connect(chiudiButton_, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
    if (const QString font = t.FontName(); !font.isEmpty()) {
        std::vector<QWidget*> w{frmAux, label1, label2, registra_, chiudiButton_};
        for (int i = 1; i <= NumIngressiAusiliari; ++i) w.push_back(zonaButton_[size_t(i)]);
        for (QWidget* x : w) {
            QFont f = x->font();
            f.setFamily(font);
            x->setFont(f);
        }
    }
    // Runs once all rows exist, as the rules reach into the row arrays. If the buffer has both
    // flags set, the second call unticks the first box and the zone wins. With both at 0 nothing
    // changes, and the row starts with neither box ticked and both extra controls hidden.
    for (int i = 1; i <= NumIngressiAusiliari; ++i) {
        const Ausiliario& A = P.Ausiliario[size_t(i)];
        imposta(risposta_[size_t(i)], i, A.Risposta != 0, true);
        imposta(zona_[size_t(i)], i, A.ComeZona != 0, false);
    }
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
}

Ausiliari::~Ausiliari() = default;

void Ausiliari::imposta(QCheckBox* box, int i, bool v, bool risposta) {
    // Returning on an unchanged value ends the mutual calls. Unticking Risposta ticks ComeZona,
    // whose rule finds the boxes already opposite and stops.
    if (box->isChecked() == v) return;
    box->setChecked(v);
    // setChecked does not emit clicked, so the rule has to be called by hand.
    risposta ? Risposta_Click(i, v) : ComeZona_Click(i, v);
}

void Ausiliari::Risposta_Click(int i, bool v) {
    telec_[size_t(i)]->setVisible(v);
    if (zona_[size_t(i)]->isChecked() == v) imposta(zona_[size_t(i)], i, !v, false);
}

void Ausiliari::ComeZona_Click(int i, bool v) {
    zonaButton_[size_t(i)]->setVisible(v);
    if (risposta_[size_t(i)]->isChecked() == v) imposta(risposta_[size_t(i)], i, !v, true);
}

void Ausiliari::ComeZonaButton_Click(int i) {
    // While a zone window is open this dialog is disabled and its buttons with it, so a second
    // call ends here.
    if (chiusa_ || !zonaButton_[size_t(i)]->isEnabled() || !c_.zone) return;
    // Set before the zone window opens, since its load reads this number to find the input's zone.
    c_.modifica.AusiliarioCorrente = int16_t(i);
    setEnabled(false);
    // The callback runs when the zone window closes, and this dialog may be gone by then.
    QPointer<Ausiliari> io(this);
    if (!c_.zone->MostraZona(FinestraZona::frmImpAux, [io] {
            if (!io) return;
            io->setEnabled(true);
            io->activateWindow();
        }))
        setEnabled(true);
}

void Ausiliari::RegistraButton_Click() {
    if (chiusa_) return;
    Periferica& P = c_.modifica.PerInModifica;
    for (int i = 1; i <= NumIngressiAusiliari; ++i) {
        Ausiliario& A = P.Ausiliario[size_t(i)];
        // Flags are stored as -1 for set and 0 for clear.
        A.Risposta = risposta_[size_t(i)]->isChecked() ? -1 : 0;
        A.ComeZona = zona_[size_t(i)]->isChecked() ? -1 : 0;
        // The selection is stored even when its list is hidden, so an input used as a zone keeps
        // its output number. No selection, index -1, gives 0.
        A.NumTelecomando = int16_t(telec_[size_t(i)]->currentIndex() + 1);
    }
    chiudi();
}

void Ausiliari::ChiudiButton_Click() { chiudi(); }

void Ausiliari::chiudi() {
    if (chiusa_) return;
    // Set before close(), which leads to closeEvent and so back into this method; the flag keeps
    // riabilita from running twice.
    chiusa_ = true;
    if (c_.riabilita) c_.riabilita();
    close();
}

void Ausiliari::closeEvent(QCloseEvent* e) {
    // Closing from the title bar arrives here without a button, so chiudi must run to enable the
    // settings window. After a button it returns at once.
    chiudi();
    e->accept();
}

} // namespace korb
