/*
 * Builds, fills and reads back the zone settings form shared by four windows. The constructor
 * creates the controls, writes the captions, loads the record into `campi_` through `zona_` and
 * puts it on the controls; the store button takes the way back through campi() and Registra.
 * Controls that only some windows have stay null in the others. Adding or changing a map leaves a
 * request in `consegna_` and disables the window until MappaScelta or SceltaAnnullata enables it
 * again. Both ending buttons and the title bar meet in chiudi, which runs the closing callback
 * once.
 */
#include "peripherals/finestre/FrmSensore.h"

#include "base/DisposizioneFinestre.h"
#include "base/RegErrore.h"
#include "base/Schermo.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/Periferica.h"
#include "peripherals/finestre/FrmZona.h"
#include "peripherals/finestre/TipiSensori.h"
#include "platform/Testi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korb {

namespace {

constexpr int LunghezzaDescrizione = 25;
constexpr int LunghezzaAzione = 50;

QString testo(int n) { return Testi::istanza().Testo(int16_t(n)); }

// The object names of the controls that differ from window to window.
struct Nomi {
    const char* finestra;
    const char* cornice;
    const char* descrizione;
    const char* etichetta;
    const char* registra;
    const char* chiudi;
};

// frmSens has no case of its own, so a value added to the enumeration without a case here would
// also get the names of frmSens.
Nomi nomi(FinestraZona f) {
    switch (f) {
    case FinestraZona::frmImpAux:
        return {"frmImpAux", "frmAusiliare", "DescrAusiliare", "LabelSensore", "RegAusiliareButton", "ChiudiAuxButton"};
    case FinestraZona::frmLineaConv:
        return {"frmLineaConv", "frmLinea", "DescrLinea", "LabelLinea", "RegLineaButton", "ChiudiSensButton"};
    case FinestraZona::frmSensAna:
        return {"frmSensAna", "frmSensore", "DescrSensore", "LabelSensore", "RegSensoreButton", "ChiudiSensButton"};
    default:
        return {"frmSens", "frmSensore", "DescrSensore", "LabelSensore", "RegSensoreButton", "ChiudiSensButton"};
    }
}

} // namespace

FrmSensore::FrmSensore(Collegamenti c, QWidget* parent)
    : QDialog(parent), c_(std::move(c)), zona_(c_.modifica, c_.finestra) {
    // close() also deletes the window, so whatever may run after it must hold a copy or a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: captions writes on controls that must exist, and it fills `livello_`, in
    // which mostra can select a row only once the rows are there.
    costruisci();
    captions();
    // Load: the numbers and the fields, then what the fields set as they are filled.
    zona_.Carica(campi_, c_.tipi);
    mostra(campi_);
    // costruisci leaves the sector field and its label hidden; the rule in `zona_` decides whether
    // they appear. SettoreCambiato is called directly because setting an empty text on an empty
    // field emits no textChanged, so an empty sector would otherwise go unreported.
    if (settore_) {
        const bool visibile = zona_.SettoreVisibile();
        settore_->setVisible(visibile);
        label_[3]->setVisible(visibile);
        zona_.SettoreCambiato(settore_->text());
    }
    // The fourth label shares its row with this field, so it is shown with it. In frmLineaConv
    // neither branch applies and the label stays hidden.
    if (zonaTesto_) {
        zonaTesto_->show();
        label_[3]->show();
    }
    const QString titolo = zona_.Titolo();
    cornice_->setTitle(titolo);
    setWindowTitle(titolo);
    adjustSize();
    if (c_.schermo) c_.schermo->CentraSuSchermo(*this);
    else Schermo::CentraForm(*this);
}

FrmSensore::~FrmSensore() = default;

void FrmSensore::costruisci() {
    const FinestraZona f = c_.finestra;
    const Nomi n = nomi(f);
    setObjectName(QString::fromLatin1(n.finestra));
    auto* esterno = new QVBoxLayout(this);
    cornice_ = new QGroupBox(this);
    cornice_->setObjectName(QString::fromLatin1(n.cornice));
    esterno->addWidget(cornice_);
    auto* g = new QGridLayout(cornice_);
    // The index is part of the object name: frmLineaConv gets LabelLinea_0 to LabelLinea_4,
    // frmSens LabelSensore_0 to LabelSensore_4.
    for (int i = 0; i < 5; ++i) {
        label_[size_t(i)] = new QLabel(cornice_);
        label_[size_t(i)]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(n.etichetta)).arg(i));
    }
    descr_ = new QLineEdit(cornice_);
    descr_->setObjectName(QString::fromLatin1(n.descrizione));
    descr_->setMaxLength(LunghezzaDescrizione);
    tipo_ = new QComboBox(cornice_);
    tipo_->setObjectName(QStringLiteral("TipoSensore"));
    img_ = new QLabel(cornice_);
    img_->setObjectName(QStringLiteral("ImgSens"));
    img_->setFixedSize(32, 32);
    img_->setScaledContents(true);
    livello_ = new QComboBox(cornice_);
    livello_->setObjectName(QStringLiteral("Livello"));
    ack_ = new QCheckBox(cornice_);
    ack_->setObjectName(QStringLiteral("RichiestoAck"));
    // Slot 0 of `azione_` stays null so that the index agrees with the names Azione1 and Azione2;
    // loops over the array must start at 1.
    for (int i = 1; i <= 2; ++i) {
        azione_[size_t(i)] = new QLineEdit(cornice_);
        azione_[size_t(i)]->setObjectName(QStringLiteral("Azione%1").arg(i));
        azione_[size_t(i)]->setMaxLength(LunghezzaAzione);
        azione_[size_t(i)]->hide();
    }
    label_[4]->hide();
    label_[3]->hide();
    g->addWidget(label_[0], 0, 0);
    g->addWidget(descr_, 0, 1, 1, 2);
    g->addWidget(label_[1], 1, 0);
    g->addWidget(tipo_, 1, 1);
    g->addWidget(img_, 1, 2);
    g->addWidget(label_[2], 2, 0);
    g->addWidget(livello_, 2, 1);
    g->addWidget(label_[3], 3, 0);
    // Row 3 of the grid holds the sector in these two windows and the zone list in frmSensAna;
    // frmLineaConv leaves it empty. The event filter is what brings the loss of focus to
    // settore_LostFocus.
    if (f == FinestraZona::frmSens || f == FinestraZona::frmImpAux) {
        settore_ = new QLineEdit(cornice_);
        settore_->setObjectName(QStringLiteral("settore"));
        settore_->setMaxLength(1);
        settore_->hide();
        settore_->installEventFilter(this);
        g->addWidget(settore_, 3, 1);
        connect(settore_, &QLineEdit::textChanged, this, [this](const QString& t) { zona_.SettoreCambiato(t); });
    }
    if (f == FinestraZona::frmImpAux) {
        segue_ = new QCheckBox(cornice_);
        segue_->setObjectName(QStringLiteral("SegueCentrale"));
        g->addWidget(segue_, 4, 1);
    }
    if (f == FinestraZona::frmSensAna) {
        auto* riga = new QHBoxLayout;
        listaZone_ = new QComboBox(cornice_);
        listaZone_->setObjectName(QStringLiteral("ListaZone"));
        zonaTesto_ = new QLineEdit(cornice_);
        zonaTesto_->setObjectName(QStringLiteral("Zona"));
        zonaTesto_->setMaxLength(2);
        zonaTesto_->hide();
        zonaTesto_->installEventFilter(this);
        modificaZona_ = new QPushButton(cornice_);
        modificaZona_->setObjectName(QStringLiteral("ModificaZona"));
        riga->addWidget(listaZone_, 1);
        riga->addWidget(zonaTesto_);
        riga->addWidget(modificaZona_);
        g->addLayout(riga, 3, 1, 1, 2);
        connect(modificaZona_, &QPushButton::clicked, this, [this] { ModificaZona_Click(); });
    }
    g->addWidget(ack_, 5, 1, 1, 2);
    g->addWidget(label_[4], 6, 0);
    g->addWidget(azione_[1], 6, 1, 1, 2);
    g->addWidget(azione_[2], 7, 1, 1, 2);

    frmMappe_ = new QGroupBox(cornice_);
    frmMappe_->setObjectName(QStringLiteral("FrmMappe"));
    auto* lm = new QHBoxLayout(frmMappe_);
    mappe_ = new QListWidget(frmMappe_);
    mappe_->setObjectName(QStringLiteral("ListaMappe"));
    lm->addWidget(mappe_, 1);
    auto* bm = new QVBoxLayout;
    // Creates a button, stores it in the member passed by reference and puts it under the previous
    // one, so the order of the calls below is the order on screen.
    auto bottone = [&](QPushButton*& b, const char* nome) {
        b = new QPushButton(frmMappe_);
        b->setObjectName(QString::fromLatin1(nome));
        bm->addWidget(b);
    };
    bottone(aggiungi_, "AggiungiMappaButton");
    bottone(cambia_, "CambiaMappaButton");
    bottone(togli_, "TogliMappaButton");
    bottone(apri_, "ApriMappaButton");
    bm->addStretch();
    lm->addLayout(bm);
    g->addWidget(frmMappe_, 8, 0, 1, 3);

    auto* bottoni = new QHBoxLayout;
    reg_ = new QPushButton(this);
    reg_->setObjectName(QString::fromLatin1(n.registra));
    chiudi_ = new QPushButton(this);
    chiudi_->setObjectName(QString::fromLatin1(n.chiudi));
    bottoni->addStretch();
    bottoni->addWidget(reg_);
    bottoni->addWidget(chiudi_);
    esterno->addLayout(bottoni);

    connect(reg_, &QPushButton::clicked, this, [this] { RegButton_Click(); });
    connect(chiudi_, &QPushButton::clicked, this, [this] { ChiudiButton_Click(); });
    // `clicked` and, for the type list below, `activated` come only from the operator, not from
    // setChecked or setCurrentIndex. That is why mostra calls RichiestoAck_Click and immagine
    // itself.
    connect(ack_, &QCheckBox::clicked, this, [this] { RichiestoAck_Click(); });
    connect(tipo_, &QComboBox::activated, this, [this] { TipoSensore_Click(); });
    connect(aggiungi_, &QPushButton::clicked, this, [this] { AggiungiMappaButton_Click(); });
    connect(cambia_, &QPushButton::clicked, this, [this] { CambiaMappaButton_Click(); });
    connect(togli_, &QPushButton::clicked, this, [this] { TogliMappaButton_Click(); });
    connect(apri_, &QPushButton::clicked, this, [this] { ApriMappaButton_Click(); });
    // A double click reaches the list even while the button is disabled, so the button's state is
    // checked here too.
    connect(mappe_, &QListWidget::itemDoubleClicked, this, [this] {
        if (apri_->isEnabled()) ApriMappaButton_Click();
    });
}

void FrmSensore::captions() {
    const bool ana = c_.finestra == FinestraZona::frmSensAna;
    // One text number for each entry of `label_`, in the same order. Only the fourth depends on
    // the window, since row 3 holds a different field in frmSensAna.
    const int etichette[] = {127, 121, 532, ana ? 484 : 326, 538};
    for (int i = 0; i < 5; ++i) label_[size_t(i)]->setText(testo(etichette[i]));
    livello_->clear();
    // The row is the value kept in Livello: text 533 is 0, 534 is 1 and 535 is 2. Reordering the
    // rows would change the meaning of stored levels.
    for (int n : {533, 534, 535}) livello_->addItem(testo(n));
    ack_->setText(testo(537));
    frmMappe_->setTitle(testo(122));
    aggiungi_->setText(testo(126));
    cambia_->setText(testo(123));
    togli_->setText(testo(124));
    apri_->setText(testo(125));
    reg_->setText(testo(120));
    chiudi_->setText(testo(119));
    if (segue_) segue_->setText(testo(424));
    if (modificaZona_) modificaZona_->setText(testo(490));
    std::vector<QWidget*> w{cornice_, descr_, tipo_, livello_, ack_, azione_[1], azione_[2], frmMappe_, mappe_,
                            aggiungi_, cambia_, togli_, apri_, reg_, chiudi_};
    for (QLabel* l : label_) w.push_back(l);
    // The controls this window lacks are null and must not reach FontLingua's list.
    for (QWidget* x : std::initializer_list<QWidget*>{settore_, segue_, listaZone_, modificaZona_, zonaTesto_})
        if (x) w.push_back(x);
    Schermo::FontLingua(w);
}

// The constructor passes `campi_` itself, so immagine writes back the value it is given. Setting
// the sector may emit textChanged, which already reaches `zona_` from here.
void FrmSensore::mostra(const CampiSensore& c) {
    descr_->setText(c.DescrSensore);
    tipo_->clear();
    tipo_->addItems(c.tiposensore);
    // The names have to be added first: an index beyond the list's rows would leave nothing
    // selected.
    tipo_->setCurrentIndex(c.TipoSensore);
    livello_->setCurrentIndex(c.Livello);
    ack_->setChecked(c.RichiestoAck);
    RichiestoAck_Click();
    azione_[1]->setText(c.Azione1);
    azione_[2]->setText(c.Azione2);
    mappe_->clear();
    mappe_->addItems(c.ListaMappe);
    if (mappe_->count() > 0) mappe_->setCurrentRow(0);
    if (settore_) settore_->setText(c.settore);
    if (segue_) segue_->setChecked(c.SegueCentrale);
    if (listaZone_) {
        listaZone_->clear();
        listaZone_->addItems(c.ListaZone);
        listaZone_->setCurrentIndex(c.ZonaScelta);
    }
    if (zonaTesto_) zonaTesto_->setText(c.Zona);
    immagine(c.ImgSens);
    aggiornaMappe();
}

void FrmSensore::immagine(int16_t tipo) {
    campi_.ImgSens = tipo;
    // Cleared first so that the previous type's picture cannot remain if seticona sets none.
    img_->clear();
    c_.tipi.seticona(*img_, tipo);
}

// Starts from a copy of `campi_`, so that what no control edits, such as the map list and the
// picture's type, goes through to Registra unchanged. A list with nothing selected gives -1.
// Fields without a control in this window keep their loaded value.
CampiSensore FrmSensore::campi() const {
    CampiSensore c = campi_;
    c.DescrSensore = descr_->text();
    c.TipoSensore = int16_t(tipo_->currentIndex());
    c.Livello = int16_t(livello_->currentIndex());
    c.RichiestoAck = ack_->isChecked();
    c.Azione1 = azione_[1]->text();
    c.Azione2 = azione_[2]->text();
    if (settore_) c.settore = settore_->text();
    if (segue_) c.SegueCentrale = segue_->isChecked();
    if (listaZone_) c.ZonaScelta = int16_t(listaZone_->currentIndex());
    if (zonaTesto_) c.Zona = zonaTesto_->text();
    return c;
}

// Run after each change of the map list and whenever a choice ends, because ImmaginiDisponibili is
// asked afresh each time and its answer may have changed meanwhile.
void FrmSensore::aggiornaMappe() {
    // The list's rule, and the chooser and editor only while they are there.
    const bool immagini = c_.immagini.ImmaginiDisponibili();
    aggiungi_->setEnabled(campi_.AggiungiMappaButton && immagini);
    cambia_->setEnabled(campi_.CambiaMappaButton && immagini);
    apri_->setEnabled(campi_.ApriMappaButton && immagini);
    togli_->setEnabled(campi_.TogliMappaButton);
}

void FrmSensore::RegButton_Click() {
    if (chiusa_) return;
    // A store need not take the focus out of the field first, for example when the method is
    // called directly, so the sector is corrected here before campi() reads it.
    if (settore_) settore_LostFocus();
    zona_.Registra(campi());
    chiudi();
}

void FrmSensore::ChiudiButton_Click() {
    if (chiusa_) return;
    zona_.Chiudi();
    chiudi();
}

// `chiusa_` is set before close(), so that closeEvent does not run ChiudiButton_Click after a
// store. A renaming window still open is closed first. The callback is moved out of `c_` into a
// local: it cannot run a second time and it does not depend on the window, which close() gives up
// for deletion.
void FrmSensore::chiudi() {
    chiusa_ = true;
    if (rinomina_) rinomina_->close();
    const std::function<void()> allaChiusura = std::exchange(c_.allaChiusura, {});
    close();
    if (allaChiusura) allaChiusura();
}

void FrmSensore::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: as the close button.
    if (!chiusa_) ChiudiButton_Click();
    e->accept();
}

// In windows without these fields the pointers are null and match no object. The event is passed
// on in either case, so the field still handles its own loss of focus.
bool FrmSensore::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == settore_) settore_LostFocus();
        else if (o == zonaTesto_) Zona_LostFocus();
    }
    return QDialog::eventFilter(o, e);
}

// The text is written only when the correction changed it, since setText also moves the cursor and
// drops the undo history. The textChanged it emits reports the corrected sector to `zona_`.
void FrmSensore::settore_LostFocus() {
    const QString t = SettoreCorretto(settore_->text());
    if (t != settore_->text()) settore_->setText(t);
}

void FrmSensore::Zona_LostFocus() {
    const QString t = ZonaCorretta(zonaTesto_->text());
    if (t != zonaTesto_->text()) zonaTesto_->setText(t);
}

// Unticking only hides the two actions: their texts stay in the fields and campi() still returns
// them.
void FrmSensore::RichiestoAck_Click() {
    const bool su = ack_->isChecked();
    label_[4]->setVisible(su);
    azione_[1]->setVisible(su);
    azione_[2]->setVisible(su);
}

void FrmSensore::TipoSensore_Click() { immagine(int16_t(tipo_->currentIndex())); }

// Opens one renaming window at a time and keeps this one disabled until the callback comes, so the
// captured row still points at the same zone. Zones are counted from 1: row 0 is passed as 1.
void FrmSensore::ModificaZona_Click() {
    if (!listaZone_ || rinomina_) return;
    const int riga = listaZone_->currentIndex();
    LineaSlot* L = LineaCorrenteSlot(c_.modifica);
    if (riga < 0 || !L) return;
    setEnabled(false);
    // The callback may come after this window is gone; the QPointer is then null and nothing is
    // touched.
    QPointer<FrmSensore> io(this);
    rinomina_ = new FrmZona({*L, riga + 1, listaZone_->itemText(riga), c_.schermo, [io, riga](const QString* nome) {
                                 if (!io) return;
                                 // A null name only enables the window again. A new one goes both
                                 // to the list and to `campi_`, which would otherwise disagree.
                                 if (nome) {
                                     io->listaZone_->setItemText(riga, *nome);
                                     io->campi_.ListaZone[riga] = *nome;
                                 }
                                 io->setEnabled(true);
                                 io->activateWindow();
                             }},
                            this);
    DisposizioneFinestre::PossiediDa(*rinomina_, *this);
    rinomina_->show();
}

// The caller must have filled the index and flags in `consegna_` before this. If the chooser is
// shown, the window stays disabled until its answer; if not, SceltaAnnullata undoes the request at
// once.
void FrmSensore::apriFiles() {
    consegna_.ChiamanteFiles = CodiceFinestraZona(c_.finestra);
    setEnabled(false);
    if (!c_.immagini.MostraFiles(*this)) SceltaAnnullata();
}

void FrmSensore::AggiungiMappaButton_Click() {
    if (!aggiungi_->isEnabled()) return;
    // One past the end, counted from 1: with three maps the new one is number 4, which MappaScelta
    // then selects as row 3. Of the two flags only one may be -1, the other is 0.
    consegna_.IndiceMappaSensore = int16_t(mappe_->count() + 1);
    consegna_.AggiungiMappa = -1;
    consegna_.CambiaMappa = 0;
    apriFiles();
}

void FrmSensore::CambiaMappaButton_Click() {
    if (!cambia_->isEnabled()) return;
    const int riga = mappe_->currentRow();
    if (riga < 0) {
        c_.modifica.Beep();
        return;
    }
    // Rows count from 0 and maps from 1, so row 2 asks to change map 3.
    consegna_.IndiceMappaSensore = int16_t(riga + 1);
    consegna_.CambiaMappa = -1;
    consegna_.AggiungiMappa = 0;
    apriFiles();
}

// `zona_` changes `campi_` and the list is refilled from it; a refusal leaves both alone.
// Refilling leaves no row current, so TogliMappa may be passed -1 until one is selected again.
void FrmSensore::TogliMappaButton_Click() {
    if (!zona_.TogliMappa(campi_, mappe_->currentRow())) return;
    mappe_->clear();
    mappe_->addItems(campi_.ListaMappe);
    aggiornaMappe();
}

void FrmSensore::ApriMappaButton_Click() {
    const int riga = mappe_->currentRow();
    if (!apri_->isEnabled() || riga < 0) return;
    consegna_.IndiceMappaSensore = int16_t(riga + 1);
    consegna_.ChiamanteMappaSensori = CodiceFinestraZona(c_.finestra);
    // The editor is shown beside this window, which stays enabled.
    c_.immagini.MostraSensoriMappa(*this);
}

// `consegna_` must still hold the request when `zona_` reads it, so SceltaAnnullata, which clears
// the flags, comes last. It runs after a refusal too, otherwise the window would stay disabled.
bool FrmSensore::MappaScelta(const QString& nome) {
    const bool scritta = zona_.MappaScelta(campi_, consegna_, nome);
    if (scritta) {
        mappe_->clear();
        mappe_->addItems(campi_.ListaMappe);
        mappe_->setCurrentRow(consegna_.IndiceMappaSensore - 1);
    }
    SceltaAnnullata();
    return scritta;
}

// The common end of a choice, made or not: no request stays pending, the map buttons are worked
// out again and the window is usable.
void FrmSensore::SceltaAnnullata() {
    consegna_.AggiungiMappa = consegna_.CambiaMappa = 0;
    aggiornaMappe();
    setEnabled(true);
    activateWindow();
}

int16_t FrmSensore::TipoSensoreScelto() const { return int16_t(tipo_->currentIndex()); }

QString FrmSensore::DescrizioneSensore() const { return descr_->text(); }

void FrmSensore::SelezionaMappa(int indice) {
    // An index outside the list, such as -1, leaves the selection as it is.
    if (indice >= 0 && indice < mappe_->count()) mappe_->setCurrentRow(indice);
}

} // namespace korb
