/*
 * Fills and shows one reusable pop-up whose life is counted in timer ticks. Each fill step and
 * Mostra call Carica first, so whichever comes first opens a closed pop-up, and later calls reuse
 * the open one. Timer1_Timer counts vita_ down and Chiudi resets the state for the next opening.
 */
#include "events/finestre/frmMsg.h"

#include "base/DisposizioneFinestre.h"
#include "base/Schermo.h"
#include "events/finestre/IconeGenerali.h"
#include "platform/Testi.h"
#include "ui_frmMsg.h"

namespace korb {

frmMsg::frmMsg(const IconeGenerali& icone, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowDoesNotAcceptFocus),
      icone_(icone), ui_(std::make_unique<Ui::frmMsg>()), timer1_([this] { Timer1_Timer(); }) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(size());
    timer1_.abilita(false);
    timer1_.impostaIntervallo(IntervalloTimer1);
}

frmMsg::~frmMsg() = default;

void frmMsg::MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) {
    ImpostaLabel1(descrizione);
    ImpostaLabel2(testo);
    IconaTipoEvento(tipo);
    Mostra();
}

void frmMsg::MostraMessaggio(const QString& messaggio, const QString& descrizione) {
    ImpostaLabel1(messaggio);
    ImpostaLabel2(descrizione);
    Mostra();
}

void frmMsg::Carica() {
    if (caricato_) return;
    caricato_ = true;
    centrare_ = true;
    timer1_.abilita(false);
    timer1_.abilita(true);
}

void frmMsg::ImpostaLabel1(const QString& testo) {
    Carica();
    // An unchanged text does not renew the life: if one tick has lowered vita_ from 2 to 1,
    // setting the same text again leaves it at 1 and the next tick closes the pop-up.
    if (ui_->Label1->text() == testo) return;
    ui_->Label1->setText(testo);
    vita_ = VitaPopup;
}

void frmMsg::ImpostaLabel2(const QString& testo) {
    Carica();
    if (ui_->Label2->text() == testo) return;
    ui_->Label2->setText(testo);
    vita_ = VitaPopup;
}

void frmMsg::IconaTipoEvento(int16_t tipo) {
    Carica();
    const int16_t n = IndiceIconaTipoEvento(tipo);
    // A negative index means no picture for this type; Image1 and icona_ then stay in step with
    // what was shown before.
    if (n < 0) return;
    ui_->Image1->setPixmap(icone_.iGenerale(n));
    icona_ = n;
}

void frmMsg::Mostra() {
    Carica();
    setWindowTitle(Testi::istanza().Testo(TestoTitolo));   // in the language in force
    if (DisposizioneFinestre* d = DisposizioneFinestre::Di(*this)) {
        // Placed by its owner each time it opens; the questions the operator asked for stay above it.
        centrare_ = false;
        d->Solleva(*this);
        return;
    }
    show();
    // Centred once shown, when the window manager has given it its frame.
    if (centrare_) Schermo::CentraForm(*this);
    centrare_ = false;
    raise();
}

void frmMsg::Timer1_Timer() {
    if (!caricato_) return;   // a stale event of a closed pop-up
    // The test is <= because a pop-up opened without any new text still has vita_ at 0, and its
    // first tick takes it to -1.
    if (--vita_ <= 0) Chiudi();
}

void frmMsg::Chiudi() {
    timer1_.abilita(false);
    hide();
    caricato_ = false;
    vita_ = 0;
    // Emptying the labels also lets the same text count as new at the next opening, so it receives
    // a full life.
    ui_->Label1->clear();
    ui_->Label2->clear();
    ui_->Image1->clear();
    icona_ = -1;
}

} // namespace korb
