/*
 * Edits one slot of the panel held in the shared edit buffer: the constructor copies the slot into
 * the widgets, and RegSlot writes them back when the operator continues or opens a line. The
 * chosen kind drives the middle of the window, since a radio button switched on runs
 * UpdateListaLinee, which shows the lines, the channel texts or neither. aggiornaBottoni keeps the
 * store and open-line buttons in step with the description and the code. Continue, cancel and the
 * title bar all end in chiudi, which tells the owner once whether the slot was stored.
 */
#include "peripherals/finestre/FormSlot.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "base/ServiziDiritti.h"
#include "peripherals/FinestreImpPeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FrmLineaAna.h"
#include "platform/Testi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korb {

namespace {
constexpr int LunghezzaTesto = 30;
// Letter put before the two typed characters of the board code, indexed by kind: kind 0 gives i,
// kind 3 gives l. RegSlot adds it and the constructor takes it off, so the order must match the
// TipoSlot buttons.
constexpr char16_t LettereTipo[] = {u'i', u'j', u'k', u'l'};
constexpr int16_t TipoSoloLinee = 6;   // a panel whose slots are all of kind 1
} // namespace

// The ranges are plain ASCII, so b7 passes, while B7, an accented letter or a single b fails.
bool FormSlot::CodiceValido(const QString& codice) {
    if (codice.size() != 2) return false;
    for (QChar ch : codice) {
        const char16_t u = ch.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))) return false;
    }
    return true;
}

FormSlot::FormSlot(Collegamenti c, QWidget* parent) : QDialog(parent), c_(std::move(c)) {
    setObjectName(QStringLiteral("FormSlot"));
    setAttribute(Qt::WA_DeleteOnClose);
    const Testi& t = Testi::istanza();
    ModificaPeriferica& m = c_.modifica;
    // List rows start at 0 and slots at 1, so row 2 edits slot 3. The number is kept in the buffer
    // object because UpdateListaLinee and RegSlot read it from there.
    m.IdxSlotInModifica = int16_t(c_.riga + 1);
    const bool valido = m.IdxSlotInModifica >= 1 && m.IdxSlotInModifica <= MaxSlot;
    if (!valido) RegErrore(0, 0, -1, QStringLiteral("FormSlot: no slot %1").arg(m.IdxSlotInModifica));
    // A copy, so edits stay in the widgets until RegSlot. A number outside 1..MaxSlot gives a
    // blank slot here, and RegSlot later refuses to store it.
    const Slot S = valido ? m.PerInModifica.Slot[size_t(m.IdxSlotInModifica)] : Slot{};

    auto* esterno = new QVBoxLayout(this);
    frmSlot_ = new QGroupBox(t.Testo(471), this);
    frmSlot_->setObjectName(QStringLiteral("FrmSlot"));
    esterno->addWidget(frmSlot_);
    auto* g = new QGridLayout(frmSlot_);
    auto* lbl1 = new QLabel(t.Testo(472), frmSlot_);
    lbl1->setObjectName(QStringLiteral("lblSlot_1"));
    descrizione_ = new QLineEdit(frmSlot_);
    descrizione_->setObjectName(QStringLiteral("Descrizione"));
    descrizione_->setMaxLength(LunghezzaTesto);
    auto* lbl2 = new QLabel(t.Testo(491), frmSlot_);
    lbl2->setObjectName(QStringLiteral("lblSlot_2"));
    codice_ = new QLineEdit(frmSlot_);
    codice_->setObjectName(QStringLiteral("CodEpromSlot"));
    codice_->setMaxLength(2);
    attivo_ = new QCheckBox(t.Testo(473), frmSlot_);
    attivo_->setObjectName(QStringLiteral("Attivo"));
    g->addWidget(lbl1, 0, 0);
    g->addWidget(descrizione_, 0, 1);
    g->addWidget(lbl2, 1, 0);
    g->addWidget(codice_, 1, 1);
    g->addWidget(attivo_, 2, 1);

    auto* frmTipo = new QGroupBox(t.Testo(492), frmSlot_);
    frmTipo->setObjectName(QStringLiteral("FrmTipoSlot"));
    auto* lt = new QVBoxLayout(frmTipo);
    auto* gruppo = new QButtonGroup(this);
    const int testiTipo[] = {475, 474, 493, 494};
    for (int k = 0; k < 4; ++k) {
        tipo_[size_t(k)] = new QRadioButton(t.Testo(int16_t(testiTipo[k])), frmTipo);
        tipo_[size_t(k)]->setObjectName(QStringLiteral("TipoSlot_%1").arg(k));
        gruppo->addButton(tipo_[size_t(k)], k);
        lt->addWidget(tipo_[size_t(k)]);
        // `toggled` also follows a kind set at load or forced for the panel.
        connect(tipo_[size_t(k)], &QRadioButton::toggled, this, [this](bool su) {
            if (su) UpdateListaLinee();
        });
    }
    g->addWidget(frmTipo, 3, 0, 1, 2);

    frmLinee_ = new QGroupBox(t.Testo(476), frmSlot_);
    frmLinee_->setObjectName(QStringLiteral("FrmLinee"));
    auto* ll = new QVBoxLayout(frmLinee_);
    linee_ = new QListWidget(frmLinee_);
    linee_->setObjectName(QStringLiteral("ListaLinee"));
    apriLinea_ = new QPushButton(t.Testo(157), frmLinee_);
    apriLinea_->setObjectName(QStringLiteral("ApriLinea"));
    ll->addWidget(linee_);
    ll->addWidget(apriLinea_);
    g->addWidget(frmLinee_, 4, 0, 1, 2);
    frmCanali_ = new QGroupBox(frmSlot_);
    frmCanali_->setObjectName(QStringLiteral("FrmCanali"));
    auto* lc = new QVBoxLayout(frmCanali_);
    for (int n = 1; n <= 2; ++n) {
        canale_[size_t(n)] = new QLineEdit(frmCanali_);
        canale_[size_t(n)]->setObjectName(QStringLiteral("Canale_%1").arg(n));
        canale_[size_t(n)]->setMaxLength(LunghezzaTesto);
        lc->addWidget(canale_[size_t(n)]);
    }
    frmCanali_->hide();
    g->addWidget(frmCanali_, 5, 0, 1, 2);

    auto* bottoni = new QHBoxLayout;
    continua_ = new QPushButton(t.Testo(329), this);
    continua_->setObjectName(QStringLiteral("ContinuaButton"));
    annulla_ = new QPushButton(t.Testo(328), this);
    annulla_->setObjectName(QStringLiteral("AnnullaButton"));
    bottoni->addStretch();
    bottoni->addWidget(continua_);
    bottoni->addWidget(annulla_);
    esterno->addLayout(bottoni);
    connect(continua_, &QPushButton::clicked, this, [this] { ContinuaButton_Click(); });
    connect(apriLinea_, &QPushButton::clicked, this, [this] { ApriLinea_Click(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { AnnullaButton_Click(); });

    if (const QString font = t.FontName(); !font.isEmpty()) {
        std::vector<QWidget*> w{frmSlot_, lbl1, lbl2, attivo_, frmTipo, frmLinee_, apriLinea_,
                                continua_, annulla_, codice_, linee_};
        for (QRadioButton* r : tipo_) w.push_back(r);
        for (QWidget* x : w) {
            QFont f = x->font();
            f.setFamily(font);
            x->setFont(f);
        }
    }

    descrizione_->setText(S.Descrizione);
    frmSlot_->setTitle(c_.testoRiga.trimmed());
    // Drops the kind letter: a stored jb3 shows as b3. RegSlot puts the letter of the kind then
    // chosen in front.
    codice_->setText(S.CodEprom.right(2));
    attivo_->setChecked(S.Attivo != 0);
    canale_[1]->setText(S.Canale[1]);
    canale_[2]->setText(S.Canale[2]);
    // Checking a button fires toggled and so fills the list. With a kind outside 0..3 no button is
    // checked and no signal comes, hence the direct call, which hides both groups.
    if (S.Tipo >= 0 && S.Tipo < 4) tipo_[size_t(S.Tipo)]->setChecked(true);
    else UpdateListaLinee();
    // Kind 1 is forced in the widgets and reaches the buffer with RegSlot: a slot loaded as kind 0
    // with ib3 is then stored as kind 1 with jb3.
    if (m.PerInModifica.Tipo == TipoSoloLinee) {
        tipo_[1]->setChecked(true);
        for (int k : {0, 2, 3}) tipo_[size_t(k)]->setEnabled(false);
    }
    connect(descrizione_, &QLineEdit::textChanged, this, [this] { aggiornaBottoni(); });
    connect(codice_, &QLineEdit::textChanged, this, [this] { aggiornaBottoni(); });
    aggiornaBottoni();
    continua_->setVisible(c_.diritti.DirittoAccesso(diritti::Periferiche));
    adjustSize();
    Schermo::CentraForm(*this);
}

FormSlot::~FormSlot() = default;

int FormSlot::tipoScelto() const {
    for (int k = 0; k < 4; ++k)
        if (tipo_[size_t(k)]->isChecked()) return k;
    return -1;
}

void FormSlot::aggiornaBottoni() {
    // Both rules hold together: a valid code after an empty description must not store.
    const bool valido = !descrizione_->text().isEmpty() && CodiceValido(codice_->text());
    continua_->setEnabled(valido);
    apriLinea_->setEnabled(valido && c_.zone != nullptr);
}

// Rebuilt from the buffer when the kind changes and when a line window closes, so a line renamed
// there shows its new name. Clearing the list also drops the selected row. Kind 2 and no kind at
// all leave both groups hidden.
void FormSlot::UpdateListaLinee() {
    linee_->clear();
    const int k = tipoScelto();
    const int16_t idx = c_.modifica.IdxSlotInModifica;
    const Slot S = idx >= 1 && idx <= MaxSlot ? c_.modifica.PerInModifica.Slot[size_t(idx)] : Slot{};
    auto nome = [](const QString& d, int n) { return d.isEmpty() ? QStringLiteral("Linea ") + QString::number(n) : d; };
    if (k == 0 || k == 1) {
        frmCanali_->hide();
        frmLinee_->show();
        if (k == 0)
            for (int n = 1; n <= NumSensoriDiretti; ++n) linee_->addItem(nome(S.SensoriDiretti[size_t(n)].Descrizione, n));
        else
            for (int n = 1; n <= 2; ++n) linee_->addItem(nome(S.LineaSlot[size_t(n)].Descrizione, n));
        return;
    }
    frmLinee_->hide();
    frmCanali_->setVisible(k == 3);
}

// Writes the fields without checking them; both callers have done so through the enabled state of
// their button.
void FormSlot::RegSlot() {
    const int16_t idx = c_.modifica.IdxSlotInModifica;
    if (idx < 1 || idx > MaxSlot) {
        RegErrore(0, 0, -1, QStringLiteral("FormSlot: no slot %1 to store").arg(idx));
        return;
    }
    Slot& S = c_.modifica.PerInModifica.Slot[size_t(idx)];
    S.Descrizione = descrizione_->text();
    S.Attivo = attivo_->isChecked() ? -1 : 0;
    S.Canale[1] = canale_[1]->text().trimmed();
    S.Canale[2] = canale_[2]->text().trimmed();
    // With no kind checked the stored Tipo and CodEprom stay as they were, since the code cannot
    // be built without its letter. Kind 2 with a7 stores ka7.
    if (const int k = tipoScelto(); k >= 0) {
        S.Tipo = int16_t(k);
        S.CodEprom = QChar(LettereTipo[k]) + codice_->text();
    }
}

void FormSlot::ApriLinea_Click() {
    const int riga = linee_->currentRow();
    const int k = tipoScelto();
    if (chiusa_ || !apriLinea_->isEnabled() || !c_.zone || riga < 0 || (k != 0 && k != 1)) return;
    // Stored before the line window opens, because that window works on the same buffer and
    // UpdateListaLinee rereads it on return.
    RegSlot();
    setEnabled(false);
    // The callback may run after this window is gone, so it goes through a guarded pointer.
    QPointer<FormSlot> io(this);
    auto riabilita = [io] {
        if (!io) return;
        io->UpdateListaLinee();
        io->setEnabled(true);
        io->activateWindow();
    };
    if (k == 0) {
        // LineaCorrente counts from 1, so the top row gives 1; FrmLineaAna below is given the row
        // as it is.
        c_.modifica.LineaCorrente = int16_t(riga + 1);
        // When the zone window is not shown no callback is to be expected, so this window is
        // enabled again at once.
        if (!c_.zone->MostraZona(FinestraZona::frmLineaConv, riabilita)) riabilita();
        return;
    }
    lineaAna_ = new FrmLineaAna({c_.modifica, c_.zone, riga, linee_->item(riga)->text(), c_.schermo,
                                 [riabilita](bool) { riabilita(); }},
                                this);
    DisposizioneFinestre::PossiediDa(*lineaAna_, *this);
    lineaAna_->show();
}

void FormSlot::ContinuaButton_Click() {
    if (chiusa_) return;
    if (!c_.diritti.DirittoAccesso(diritti::Periferiche)) {
        continua_->hide();
        RegErrore(0, 0, -1, QStringLiteral("FormSlot: store refused, the operator lacks the panels right"));
        return;
    }
    // The buttons' rule holds for a click that did not come through the button too.
    if (!continua_->isEnabled()) return;
    RegSlot();
    chiudi(true);
}

void FormSlot::AnnullaButton_Click() { chiudi(false); }

void FormSlot::chiudi(bool registrato) {
    if (chiusa_) return;
    // Set before anything is called: close() below runs closeEvent, which calls chiudi(false), and
    // that second call must not report a store as a cancel.
    chiusa_ = true;
    if (lineaAna_) lineaAna_->close();
    if (c_.riabilita) c_.riabilita(registrato);
    close();
}

void FormSlot::closeEvent(QCloseEvent* e) {
    chiudi(false);
    e->accept();
}

} // namespace korb
