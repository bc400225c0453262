/*
 * Shows one row for each sector of the panel being edited and writes the rows back when the
 * operator stores them. The constructor copies the sectors to the controls, and edits live only
 * there until ImpSettoriButton_Click puts them in `PerInModifica`; cancelling just drops them.
 * Storing needs the operator's right to the panels, asked on opening and again on storing. Both
 * buttons and the title bar end in chiudi, which calls `riabilita` once.
 */
#include "peripherals/finestre/FrmSettori.h"

#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "base/ServiziDiritti.h"
#include "peripherals/ModificaPeriferica.h"
#include "platform/Testi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korb {

namespace {
constexpr int LunghezzaCodice = 4;
constexpr int LunghezzaDescrizione = 30;
} // namespace

// Keeps the first four characters: "12345" becomes "1234". Shorter texts, the empty one included,
// come back unchanged.
QString FrmSettori::CodiceTroncato(const QString& testo) {
    return testo.size() > LunghezzaCodice ? testo.left(LunghezzaCodice) : testo;
}

// Pads with zeros on the left: "7" becomes "0007" and an empty text "0000". Four characters or
// more are returned as they are.
QString FrmSettori::CodiceCompleto(const QString& testo) {
    return testo.size() < LunghezzaCodice ? testo.rightJustified(LunghezzaCodice, QLatin1Char('0')) : testo;
}

FrmSettori::FrmSettori(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("FrmSettori"));
    setAttribute(Qt::WA_DeleteOnClose);
    const Testi& t = Testi::istanza();
    setWindowTitle(t.Testo(320));

    auto* esterno = new QVBoxLayout(this);
    frmsett_ = new QGroupBox(t.Testo(320), this);
    frmsett_->setObjectName(QStringLiteral("frmsett"));
    esterno->addWidget(frmsett_);
    auto* griglia = new QGridLayout(frmsett_);
    const int titoli[] = {322, 323, 324, 325};
    // `lbl_` holds the row numbers first and the four column titles after them, from index
    // NumSettori. Titles start at column 1 because column 0 is for the row numbers.
    for (int k = 0; k < 4; ++k) {
        QLabel* l = new QLabel(t.Testo(int16_t(titoli[k])), frmsett_);
        l->setObjectName(QStringLiteral("lblSettori_%1").arg(NumSettori + k));
        lbl_[size_t(NumSettori + k)] = l;
        griglia->addWidget(l, 0, k + 1);
    }
    const Periferica& P = c_.modifica.PerInModifica;
    // One validator serves all the rows and belongs to the window. It restrains what is typed, not
    // what setText puts in the field.
    auto* cifre = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int i = 0; i < NumSettori; ++i) {
        // Sectors count from 1 and controls from 0, so row 0 shows Settore[1].
        // ImpSettoriButton_Click must use the same shift.
        const Settore& S = P.Settore[size_t(i + 1)];
        QLabel* l = new QLabel(QString::number(i + 1), frmsett_);
        l->setObjectName(QStringLiteral("lblSettori_%1").arg(i));
        lbl_[size_t(i)] = l;
        QLineEdit* d = new QLineEdit(frmsett_);
        d->setObjectName(QStringLiteral("DescrSett_%1").arg(i));
        d->setMaxLength(LunghezzaDescrizione);
        d->setText(S.Descrizione);
        QLineEdit* u = new QLineEdit(frmsett_);
        u->setObjectName(QStringLiteral("CodiceUso_%1").arg(i));
        u->setValidator(cifre);
        u->setPlaceholderText(QStringLiteral("____"));
        u->setMaximumWidth(60);
        u->setText(CodiceTroncato(S.CodUso));
        // Cuts a longer text at once. The setText emits the signal again, now with four
        // characters, and the second call does nothing.
        connect(u, &QLineEdit::textChanged, this, [u](const QString& s) {
            if (s.size() > LunghezzaCodice) u->setText(CodiceTroncato(s));
        });
        u->installEventFilter(this);
        QCheckBox* a = new QCheckBox(frmsett_);
        a->setObjectName(QStringLiteral("SettoreAttivo_%1").arg(i));
        // Any value but 0 shows as ticked, while a store writes -1 or 0: a 1 that is loaded comes
        // back as -1.
        a->setChecked(S.Attivo != 0);
        QPlainTextEdit* n = new QPlainTextEdit(frmsett_);
        n->setObjectName(QStringLiteral("NoteSett_%1").arg(i));
        n->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        n->setMaximumHeight(40);
        n->setPlainText(S.Note);
        descr_[size_t(i)] = d;
        codice_[size_t(i)] = u;
        attivo_[size_t(i)] = a;
        note_[size_t(i)] = n;
        griglia->addWidget(l, i + 1, 0);
        griglia->addWidget(d, i + 1, 1);
        griglia->addWidget(u, i + 1, 2);
        griglia->addWidget(a, i + 1, 3);
        griglia->addWidget(n, i + 1, 4);
    }
    auto* bottoni = new QHBoxLayout;
    registra_ = new QPushButton(t.Testo(329), this);
    registra_->setObjectName(QStringLiteral("ImpSettoriButton"));
    annulla_ = new QPushButton(t.Testo(328), this);
    annulla_->setObjectName(QStringLiteral("AnnullaSettoriButton"));
    bottoni->addStretch();
    bottoni->addWidget(registra_);
    bottoni->addWidget(annulla_);
    esterno->addLayout(bottoni);
    connect(registra_, &QPushButton::clicked, this, [this] { ImpSettoriButton_Click(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { AnnullaSettoriButton_Click(); });

    // Only the family changes, so sizes and styles stay. With no font name set, the controls keep
    // their default font. The label loop starts at NumSettori and so covers the titles but not the
    // row numbers.
    if (const QString font = t.FontName(); !font.isEmpty()) {
        auto famiglia = [&](QWidget* w) {
            QFont f = w->font();
            f.setFamily(font);
            w->setFont(f);
        };
        famiglia(frmsett_);
        famiglia(registra_);
        famiglia(annulla_);
        for (int k = NumSettori; k < NumSettori + 4; ++k) famiglia(lbl_[size_t(k)]);
        for (int i = 0; i < NumSettori; ++i) {
            famiglia(descr_[size_t(i)]);
            famiglia(codice_[size_t(i)]);
            famiglia(note_[size_t(i)]);
        }
    }
    // Without the right the sectors can still be read, but there is no button to store them.
    registra_->setVisible(c_.diritti.DirittoAccesso(diritti::Periferiche));
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
}

FrmSettori::~FrmSettori() = default;

// Completes a code when its field loses the focus, not while it is typed, so a field merely
// entered and left empty becomes "0000".
bool FrmSettori::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        for (QLineEdit* u : codice_)
            if (o == u) u->setText(CodiceCompleto(u->text()));
    return QDialog::eventFilter(o, e);
}

void FrmSettori::ImpSettoriButton_Click() {
    if (chiusa_) return;
    // The right may have gone since the window opened.
    if (!c_.diritti.DirittoAccesso(diritti::Periferiche)) {
        registra_->hide();
        RegErrore(0, 0, -1, QStringLiteral("FrmSettori: store refused, the operator lacks the panels right"));
        return;
    }
    Periferica& P = c_.modifica.PerInModifica;
    for (int i = 0; i < NumSettori; ++i) {
        Settore& S = P.Settore[size_t(i + 1)];
        S.Descrizione = descr_[size_t(i)]->text();
        S.CodUso = codice_[size_t(i)]->text();
        S.Attivo = attivo_[size_t(i)]->isChecked() ? -1 : 0;
        S.Note = note_[size_t(i)]->toPlainText();
    }
    chiudi();
}

void FrmSettori::AnnullaSettoriButton_Click() { chiudi(); }

void FrmSettori::chiudi() {
    // close() below brings closeEvent, which calls this method again; the flag stops that second
    // pass before the callback. `riabilita` runs before close(), so the opener is already enabled
    // when this window goes.
    if (chiusa_) return;
    chiusa_ = true;
    if (c_.riabilita) c_.riabilita();
    close();
}

void FrmSettori::closeEvent(QCloseEvent* e) {
    // From the title bar: as the cancel button.
    chiudi();
    e->accept();
}

} // namespace korb
