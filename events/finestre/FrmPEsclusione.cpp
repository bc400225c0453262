/*
 * Mirrors ModelloPEsclusione on screen and hands the operator's input back to it. Choices of slot,
 * line and option go straight to the model's click handlers, and the selected rows are copied to
 * it by copiaSelezione. Aggiorna works the other way, setting the widgets from the model's state;
 * it runs once before the window registers itself as the view and again at each showing.
 */
#include "events/finestre/FrmPEsclusione.h"

#include "base/Schermo.h"
#include "platform/Testi.h"
#include "ui_FrmPEsclusione.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace korb {

FrmPEsclusione::FrmPEsclusione(ModelloPEsclusione& modello, QWidget* parent)
    : QDialog(parent), modello_(modello), ui_(std::make_unique<Ui::FrmPEsclusione>()) {
    ui_->setupUi(this);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);   // no border, no control box
    ui_->ListaSlot->setModel(&modello_.ListaSlot());
    ui_->ListaLinee->setModel(&modello_.ListaLinee());
    ui_->ListaZone->setModel(&modello_.ListaZone());
    zms_ = new QButtonGroup(this);
    // The button ids are the Voce values themselves, so idClicked can be cast back to a Voce and
    // Aggiorna can find the button for Scelta.
    zms_->addButton(ui_->ZMS_0, int(ModelloPEsclusione::Voce::Zona));
    zms_->addButton(ui_->ZMS_1, int(ModelloPEsclusione::Voce::Sensore));
    zms_->addButton(ui_->ZMS_2, int(ModelloPEsclusione::Voce::Modulo));

    // Only the operator's choices reach the model: what the model chooses itself is shown
    // with the signals blocked.
    connect(ui_->ListaSlot, &QComboBox::activated, this, [this](int i) { modello_.ListaSlot_Click(i); });
    // activated also fires when the operator picks the row already shown, so the model's handler
    // can receive an unchanged index.
    connect(ui_->ListaLinee, &QComboBox::activated, this, [this](int i) { modello_.ListaLinee_Click(i); });
    connect(zms_, &QButtonGroup::idClicked, this,
            [this](int id) { modello_.ZMS_Click(ModelloPEsclusione::Voce(id)); });
    // Must come after setModel, which creates the selection model connected here.
    connect(ui_->ListaZone->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { copiaSelezione(); });
    connect(ui_->PEscludiButton, &QPushButton::clicked, this, [this] {
        // Brings the model up to date just before the action, as a list reset clears the selection
        // without a signal.
        copiaSelezione();
        modello_.PEscludiButton_Click();
    });
    connect(ui_->ChiudiPEsclusioniButton, &QPushButton::clicked, this, [this] { modello_.ChiudiPEsclusioniButton_Click(); });
    caricaTesti();
    Aggiorna();
    modello_.ImpostaVista(this);
}

// Detaches the view, because the model lives on after the window.
FrmPEsclusione::~FrmPEsclusione() { modello_.ImpostaVista(nullptr); }

void FrmPEsclusione::copiaSelezione() {
    const QItemSelectionModel* s = ui_->ListaZone->selectionModel();
    // Unselected rows are written as false, which removes marks left from an earlier selection.
    for (int r = 0; r < modello_.ListaZone().Num(); ++r) modello_.Seleziona(r, s && s->isRowSelected(r, QModelIndex()));
}

void FrmPEsclusione::caricaTesti() {
    const Testi& t = Testi::istanza();
    ui_->PanelPEsclusioni->setTitle(modello_.Titolo());
    // This caption comes from the model, unlike the fixed text numbers around it, so it has to be
    // read again at each showing.
    ui_->PEscludiButton->setText(modello_.TestoAzione());
    ui_->ChiudiPEsclusioniButton->setText(t.Testo(ModelloPEsclusione::TestoChiudi));
    ui_->ZMS_0->setText(t.Testo(ModelloPEsclusione::TestoZona));
    ui_->ZMS_1->setText(t.Testo(ModelloPEsclusione::TestoSensore));
    ui_->ZMS_2->setText(t.Testo(ModelloPEsclusione::TestoModulo));
    Schermo::FontLingua({ui_->ZMS_0, ui_->ZMS_1, ui_->ZMS_2, ui_->ListaSlot, ui_->ListaLinee, ui_->PanelPEsclusioni,
                         ui_->PEscludiButton, ui_->ChiudiPEsclusioniButton, ui_->ListaZone});
}

void FrmPEsclusione::Aggiorna() {
    // The blockers last until the method returns. ListaZone is not among them, so clearSelection
    // below still reaches copiaSelezione and clears the model's marks.
    const QSignalBlocker slot(ui_->ListaSlot), linee(ui_->ListaLinee), zms(zms_);
    ui_->ListaSlot->setCurrentIndex(modello_.RigaSlot());
    ui_->ListaSlot->setVisible(modello_.SlotVisibile());
    ui_->ListaLinee->setCurrentIndex(modello_.RigaLinea());
    const bool linea = modello_.LineeVisibili();
    // The item list and the three options depend on the line choice and are shown or hidden
    // together with it.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->ListaLinee, ui_->ListaZone, ui_->ZMS_0, ui_->ZMS_1, ui_->ZMS_2})
        w->setVisible(linea);
    // button returns null for an id without a button, and the checked option then stays as it was.
    // The group is exclusive, so checking one unchecks the others.
    if (QAbstractButton* b = zms_->button(int(modello_.Scelta()))) b->setChecked(true);
    AggiornaDiritti();
    // A list loaded afresh: nothing selected, the model's current row.
    ui_->ListaZone->clearSelection();
    const int corrente = modello_.CorrenteZone();
    // With -1 the invalid index leaves no row current. NoUpdate moves the current row without
    // selecting it, so nothing is marked until the operator chooses.
    ui_->ListaZone->selectionModel()->setCurrentIndex(
        corrente >= 0 ? modello_.ListaZone().index(corrente) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

// Kept apart from Aggiorna so that the button can be refreshed without losing the operator's
// selection.
void FrmPEsclusione::AggiornaDiritti() { ui_->PEscludiButton->setEnabled(modello_.AzionePermessa()); }

void FrmPEsclusione::Mostra() {
    caricaTesti();
    // Brought up to date before show, so a hidden window does not reappear with its previous
    // choices.
    Aggiorna();
    Schermo::CentraForm(*this);
    show();
    raise();
    activateWindow();
}

void FrmPEsclusione::Nascondi() { hide(); }

// Escape arrives here. The base class is not called, so the window stays until the model calls
// Nascondi.
void FrmPEsclusione::reject() { modello_.ChiudiPEsclusioniButton_Click(); }

void FrmPEsclusione::closeEvent(QCloseEvent* e) {
    // Without this Qt would hide the window itself, whatever the model does in its close handler.
    e->ignore();
    modello_.ChiudiPEsclusioniButton_Click();
}

} // namespace korb
