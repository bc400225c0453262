/*
 * Shows one waiting alarm from CodaAck and passes the operator's clicks on to it. The constructor
 * ties the model's cambiato callback to mostra and opens the queue; a reported change is then
 * drawn from etichette(). Report mode locks the acknowledge and next buttons until the text is
 * saved or dropped. chiusa_ marks the regular end: AckCommand_Click sets it, and closeEvent and
 * the destructor go by it.
 */
#include "events/finestre/frmAck.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "events/CodaAck.h"
#include "events/finestre/IconeGenerali.h"
#include "platform/Testi.h"
#include "ui_frmAck.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace korb {

namespace {
// Texts of the window's messages.
constexpr int16_t TestoAckNonArchiviato = 1201;
constexpr int16_t TestoVerbaleNonSalvato = 1202;
} // namespace

frmAck::frmAck(CodaAck& coda, const IconeGenerali& icone, QWidget* parent)
    : QDialog(parent), coda_(coda), icone_(icone), ui_(std::make_unique<Ui::frmAck>()),
      timer1_([this] { Timer1_Timer(); }) {
    ui_->setupUi(this);
    // A customised frame with only a title has no close button, in keeping with closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const Testi& t = Testi::istanza();
    setWindowTitle(t.Testo(TestoTitolo));
    ui_->AnnullaVerbaleButton->setText(t.Testo(168));
    ui_->SalvaVerbaleButton->setText(t.Testo(167));
    Schermo::FontLingua({ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Verbale, ui_->SalvaVerbaleButton,
                         ui_->AnnullaVerbaleButton});

    connect(ui_->AckCommand, &QPushButton::clicked, this, [this] { AckCommand_Click(); });
    connect(ui_->IconeAck, &QToolButton::clicked, this, [this] { IconeAck_Click(); });
    connect(ui_->VerbaleButton, &QPushButton::clicked, this, [this] { VerbaleButton_Click(); });
    connect(ui_->SalvaVerbaleButton, &QPushButton::clicked, this, [this] { SalvaVerbaleButton_Click(); });
    connect(ui_->AnnullaVerbaleButton, &QPushButton::clicked, this, [this] { AnnullaVerbaleButton_Click(); });
    ui_->IconeAck->setIcon(QIcon(icone_.iGenerale(icone::Allarme)));
    // No report without a reports archive to keep it.
    ui_->VerbaleButton->setEnabled(coda_.VerbaliDisponibili());

    // The callback is set before Apri, so that a change reported while opening is drawn. The call
    // to mostra fills the labels in either case, before adjustSize measures them and CentraForm
    // uses that size.
    coda_.cambiato = [this] { mostra(); };
    coda_.Apri();
    mostra();
    adjustSize();
    Schermo::CentraForm(*this);
    timer1_.impostaIntervallo(IntervalloTimer1);
}

frmAck::~frmAck() {
    // The callback goes first, or Chiudi could call mostra on a window being destroyed.
    coda_.cambiato = {};
    // Gone without an acknowledgement: the event shown waits again.
    if (!chiusa_) coda_.Chiudi();
}

void frmAck::mostra() {
    const CodaAck::Etichette& e = coda_.etichette();
    ui_->Label1->setText(e.Label1);
    ui_->Label2->setText(e.Label2);
    ui_->Label3->setText(e.Label3);
    ui_->Label4->setText(e.Label4);
    // A negative icon number leaves the picture already there.
    if (e.icona >= 0) ui_->Image1->setPixmap(icone_.iGenerale(e.icona));
    ui_->IconeAck->setVisible(coda_.LedVisibile());
    ui_->LabelAck->setVisible(coda_.LedVisibile());
    ui_->LabelAck->setText(QString::number(coda_.LedConta()));
}

void frmAck::AckCommand_Click() {
    // Deletion waits for the event loop, so a second call may still arrive; without this test it
    // would reach the model again. A failed archiving closes the window too: chiusa_ is set
    // whatever the outcome.
    if (chiusa_) return;
    const Esito e = coda_.AckCommand_Click();
    chiusa_ = true;
    coda_.cambiato = {};
    // The window closes: its message belongs to the main window.
    if (!e.ok()) avvisa(Testi::istanza().Testo(TestoAckNonArchiviato), e.descrizione, nullptr);
    // Unloaded, shown or not.
    hide();
    // This runs inside the button's own signal, so deleting the window at once would destroy the
    // button while it is still in use.
    deleteLater();
}

void frmAck::IconeAck_Click() { coda_.IconeAck_Click(); }

// While a report is written, acknowledging and passing on are locked, so those buttons cannot
// change the event under the text. The size is adjusted before the window is placed, as centring
// depends on it.
void frmAck::modoVerbale(bool si) {
    ui_->FrameVerbale->setVisible(si);
    ui_->VerbaleButton->setEnabled(!si && coda_.VerbaliDisponibili());
    ui_->AckCommand->setEnabled(!si);
    ui_->IconeAck->setEnabled(!si);
    adjustSize();
    // Placed again by its owner (where the operator put it, if he moved it), else centred.
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) d->Colloca(*this);
    else Schermo::CentraForm(*this);
}

void frmAck::VerbaleButton_Click() {
    if (!coda_.VerbaliDisponibili()) return;
    ui_->Verbale->clear();
    modoVerbale(true);
    ui_->Verbale->setFocus();
}

void frmAck::SalvaVerbaleButton_Click() {
    const Esito e = coda_.SalvaVerbale(ui_->Verbale->toPlainText());
    if (!e.ok()) {
        // The text stays, so that the operator can try again or copy it.
        avvisa(Testi::istanza().Testo(TestoVerbaleNonSalvato), e.descrizione, this);
        return;
    }
    ui_->Verbale->clear();
    modoVerbale(false);
}

void frmAck::AnnullaVerbaleButton_Click() {
    ui_->Verbale->clear();
    modoVerbale(false);
}

void frmAck::Timer1_Timer() {
    // Back to the front, but never over a question the operator asked for, nor taking its focus.
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) {
        // After the acknowledgement the window is hidden but perhaps not yet deleted; a tick in
        // between leaves it alone.
        if (isVisible()) d->Solleva(*this, true);
        return;
    }
    raise();
    activateWindow();
}

void frmAck::avvisa(const QString& testo, const QString& dettaglio, QWidget* proprietario) {
    // One message at a time: an earlier one is closed, which also deletes it, before the new box
    // takes its place in avviso_.
    if (avviso_) avviso_->close();
    auto* m = new QMessageBox(QMessageBox::Warning, Testi::istanza().Testo(539), testo, QMessageBox::Ok);
    m->setObjectName(QStringLiteral("AvvisoAck"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this))
        d->Possiedi(*m, DisposizioneFinestre::Posto::Centro, proprietario);
    if (!dettaglio.isEmpty()) m->setInformativeText(dettaglio);
    m->setWindowModality(Qt::NonModal);
    m->show();
    avviso_ = m;
}

void frmAck::closeEvent(QCloseEvent* e) {
    if (chiusa_) e->accept();
    else e->ignore();
}

} // namespace korb
