/*
 * Makes the operator's event windows over the models of ModuloEventi and ties them to the menu,
 * the window stack and the queues. Collega comes first, since the start-up steps work through c_;
 * then CreaRicezione before CreaComandi, so that the command window finds its owner. The
 * acknowledgement and analog-value windows are made later: a queue object reports work through
 * HaLavoro, and its Servi opens one window that a QPointer follows. The pop-up and the filter
 * window are made when first asked for.
 */
#include "events/finestre/ModuloFinestreEventi.h"

#include "base/DisposizioneFinestre.h"
#include "base/ModuloBase.h"
#include "base/PilaFinestre.h"
#include "base/RegistroFinestre.h"
#include "events/ModelloFiltri.h"
#include "events/ModuloEventi.h"
#include "events/finestre/FrmRicezione.h"
#include "events/finestre/FrmWalkTest.h"
#include "events/finestre/SvegliaSchermo.h"
#include "events/finestre/frmAck.h"
#include "events/finestre/frmComandi.h"
#include "events/finestre/frmDisabilita.h"
#include "events/finestre/frmEventi.h"
#include "events/finestre/FrmEsclusione.h"
#include "events/finestre/FrmPEsclusione.h"
#include "events/finestre/frmMsg.h"
#include "events/finestre/frmVA.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Orologio.h"
#include "platform/Testi.h"

#include <QApplication>

namespace korb {

ModuloFinestreEventi::ModuloFinestreEventi() = default;

ModuloFinestreEventi::~ModuloFinestreEventi() {
    // The acknowledgement and analog-value windows go before the queues they show, the
    // event-filter window before its model.
    delete frmAck_.data();
    // A QPointer is null once its window has been deleted, and deleting null does nothing. An
    // acknowledgement window still open calls its model while it is destroyed, so ModuloEventi
    // must still exist here.
    delete frmVA_.data();
    frmEventi_.reset();
}

// c_ is filled before anything is registered, because the queues and the menu entry work through
// it. It holds references, so the objects they name must outlive their use here.
void ModuloFinestreEventi::Collega(Collegamenti c) {
    c_.emplace(c);
    c_->code.Registra(priorita::Ack, codaAck_);
    c_->code.Registra(priorita::ValoriAnalogici, codaVA_);
    c_->registro.Registra(FinestraMenu::frmEventi, {[this] {
                              frmEventi* w = FinestraFiltri();
                              if (!w) return false;
                              w->Mostra();
                              return true;
                          }});
}

// Before Collega there is no c_ and the result is null, which the menu entry answers with false.
// Model and window are made together once; later calls return the same window.
frmEventi* ModuloFinestreEventi::FinestraFiltri() {
    if (!frmEventi_ && c_) {
        ModuloBase& b = c_->base;
        modelloFiltri_ = std::make_unique<ModelloFiltri>(ModelloFiltri::Collegamenti{b.FiltriEventi, b.cfg, b.nomi, b.suoni});
        frmEventi_ = std::make_unique<frmEventi>(frmEventi::Collegamenti{*modelloFiltri_, c_->abilitaPrincipale});
        c_->registro.disposizione.Possiedi(*frmEventi_);
    }
    return frmEventi_.get();
}

void ModuloFinestreEventi::CreaRicezione() {
    ModuloEventi& e = c_->eventi;
    if (!e.ricezione) return;
    frmRicezione = std::make_unique<FrmRicezione>(*e.ricezione, c_->icone);
    // An operating window: at the top left of the main window's work area, under its menu.
    c_->registro.disposizione.Possiedi(*frmRicezione, DisposizioneFinestre::Posto::Lavoro);
    frmRicezione->Etichetta(Testi::istanza());
    RegistroFinestre::Finestra f;
    f.mostra = [&e] {
        if (!e.ricezione) return false;
        e.ricezione->Mostra();
        return true;
    };
    f.idPila = finestre::Ricezione;
    // The three functions read the key, set it and bring the window back. They look the model up
    // again when called, and -1 stands for no key when it is gone.
    f.pila = {[&e] { return e.ricezione ? e.ricezione->PerifericaEvento : int16_t(-1); },
              [&e](int16_t k) {
                  if (e.ricezione) e.ricezione->PerifericaEvento = k;
              },
              [this, &e] {
                  // A window that is not visible is not brought back, and the answer is false.
                  // Otherwise it is enabled before it is activated, since the command window may
                  // have left it disabled.
                  if (!e.ricezione || !frmRicezione || !e.ricezione->Visibile()) return false;
                  e.ricezione->Abilita(true);
                  c_->registro.disposizione.Attiva(*frmRicezione);
                  return true;
              }};
    c_->registro.Registra(FinestraMenu::FrmRicezione, std::move(f));
}

// Without a command model none of the windows below is made either, the walk test included, as the
// return comes before them.
void ModuloFinestreEventi::CreaComandi() {
    ModuloEventi& e = c_->eventi;
    if (!e.modelloComandi) return;
    DisposizioneFinestre& d = c_->registro.disposizione;
    finestraComandi = std::make_unique<frmComandi>(*e.modelloComandi);
    // Opened by the reception window, which it disables meanwhile.
    d.Possiedi(*finestraComandi, DisposizioneFinestre::Posto::Libero, frmRicezione.get());
    c_->pila.registra(finestre::Comandi,
                      {[&e] { return e.azioniComandi ? e.azioniComandi->PerifericaComandi : int16_t(-1); },
                       [&e](int16_t k) {
                           if (e.azioniComandi) e.azioniComandi->PerifericaComandi = k;
                       },
                       [this] { return finestraComandi && c_->registro.disposizione.Attiva(*finestraComandi); }});

    // The model pointer is captured as it is, so the model must live as long as the menu and stack
    // entries made from it. The same holds for the three models below.
    if (ModelloWalkTest* m = e.modelloWalkTest.get()) {
        finestraWalkTest = std::make_unique<FrmWalkTest>(*m);
        d.Possiedi(*finestraWalkTest);
        m->ImpostaPulsante(&c_->pulsanteWalkTest);
        RegistroFinestre::Finestra f{[m] { return m->ApriDaMenu(); }};
        f.idPila = finestre::WalkTest;
        // The stack never gives the window a key: opened from the toolbar it has none.
        f.pila = {[m] { return m->PerifericaWalkTest; }, {},
                  [this] { return finestraWalkTest && c_->registro.disposizione.Attiva(*finestraWalkTest); }};
        c_->registro.Registra(FinestraMenu::FrmWalkTest, std::move(f));
    }
    // The zone-disabling window and the two exclusion windows follow one pattern: the command
    // window as owner, a key the stack can both read and set, and no menu entry.
    if (ModelloDisabilita* m = e.modelloDisabilita.get()) {
        finestraDisabilita = std::make_unique<frmDisabilita>(*m);
        d.Possiedi(*finestraDisabilita, DisposizioneFinestre::Posto::Libero, finestraComandi.get());
        c_->pila.registra(finestre::Disabilita, {[m] { return m->PerifericaDisabilita; },
                                                 [m](int16_t k) { m->PerifericaDisabilita = k; },
                                                 [this] {
                                                     return finestraDisabilita &&
                                                            c_->registro.disposizione.Attiva(*finestraDisabilita);
                                                 }});
    }
    if (ModelloEsclusione* m = e.modelloEsclusione.get()) {
        finestraEsclusione = std::make_unique<FrmEsclusione>(*m);
        d.Possiedi(*finestraEsclusione, DisposizioneFinestre::Posto::Libero, finestraComandi.get());
        c_->pila.registra(finestre::Esclusione, {[m] { return m->PerifericaEsclusione; },
                                                 [m](int16_t k) { m->PerifericaEsclusione = k; },
                                                 [this] {
                                                     return finestraEsclusione &&
                                                            c_->registro.disposizione.Attiva(*finestraEsclusione);
                                                 }});
    }
    if (ModelloPEsclusione* m = e.modelloPEsclusione.get()) {
        finestraPEsclusione = std::make_unique<FrmPEsclusione>(*m);
        d.Possiedi(*finestraPEsclusione, DisposizioneFinestre::Posto::Libero, finestraComandi.get());
        c_->pila.registra(finestre::PEsclusione, {[m] { return m->PerifericaPEsclusione; },
                                                  [m](int16_t k) { m->PerifericaPEsclusione = k; },
                                                  [this] {
                                                      return finestraPEsclusione &&
                                                             c_->registro.disposizione.Attiva(*finestraPEsclusione);
                                                  }});
    }
}

// Does nothing before CreaRicezione. The command window needs no call here, as it reads its
// captions anew each time it is shown.
void ModuloFinestreEventi::Etichetta(const Testi& testi) {
    if (frmRicezione) frmRicezione->Etichetta(testi);
}

frmAck* ModuloFinestreEventi::finestraAck() const { return frmAck_.data(); }

frmVA* ModuloFinestreEventi::finestraVA() const { return frmVA_.data(); }

// Collega must have run, as the icons and the placing come from c_. One window serves MostraPopup,
// AvvisaOperatore and MostraMessaggio alike.
frmMsg& ModuloFinestreEventi::Popup() {
    if (!popup_) {
        popup_ = std::make_unique<frmMsg>(c_->icone);
        // In a corner of the work area, clear of the windows that wait for the operator.
        c_->registro.disposizione.Possiedi(*popup_, DisposizioneFinestre::Posto::Avviso);
    }
    return *popup_;
}

// The korb:: is needed: inside the class the plain name is this method, which would call itself
// without end.
void ModuloFinestreEventi::SvegliaSchermo() { korb::SvegliaSchermo(); }

void ModuloFinestreEventi::MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo) {
    Popup().MostraPopup(descrizione, testo, tipo);
}

void ModuloFinestreEventi::Beep() { QApplication::beep(); }

void ModuloFinestreEventi::AvvisaOperatore(const QString& testo, const QString& descrizione) {
    frmMsg& m = Popup();
    m.ImpostaLabel1(descrizione);
    m.ImpostaLabel2(testo);
    m.Mostra();
}

void ModuloFinestreEventi::MostraMessaggio(const QString& messaggio, const QString& descrizione) {
    Popup().MostraMessaggio(messaggio, descrizione);
}

// A queue model that does not exist counts as no work; Servi dereferences it unchecked and so
// relies on a true answer from here. With 3 events waiting and the window open the answer is still
// false, which keeps it to one window at a time.
bool ModuloFinestreEventi::CodaFinestraAck::HaLavoro(int16_t) const {
    const CodaAck* a = m_.c_->eventi.codaAck.get();
    return a && a->Conta() > 0 && !a->AckAperto();
}

bool ModuloFinestreEventi::CodaFinestraAck::Servi() {
    // Shown without waiting; each acknowledgement closes it and a later tick opens it again.
    auto* f = new frmAck(*m_.c_->eventi.codaAck, m_.c_->icone);
    m_.c_->registro.disposizione.Possiedi(*f, DisposizioneFinestre::Posto::Allarme);
    // No smart pointer owns the window: AckCommand_Click ends in deleteLater, and frmAck_ then
    // turns null by itself.
    m_.frmAck_ = f;
    // With mostraFinestre false the window still exists and its constructor has opened the queue
    // model; only the showing is left out.
    if (m_.c_->mostraFinestre) f->show();
    return true;
}

// chiavi and liste are tested here because Servi dereferences both. While VAAperto is -1 the
// reports keep waiting.
bool ModuloFinestreEventi::CodaFinestraVA::HaLavoro(int16_t) const {
    return m_.c_->eventi.CodaValoriAnalogici.Conta() > 0 && m_.VAAperto != -1 && m_.c_->periferiche.chiavi &&
           m_.c_->periferiche.liste;
}

bool ModuloFinestreEventi::CodaFinestraVA::Servi() {
    ModuloPeriferiche& p = m_.c_->periferiche;
    auto* f = new frmVA({m_.c_->eventi.CodaValoriAnalogici, *p.chiavi, *p.liste, Orologio::sistema(), m_.VAAperto});
    m_.c_->registro.disposizione.Possiedi(*f, DisposizioneFinestre::Posto::Allarme);
    m_.frmVA_ = f;
    if (m_.c_->mostraFinestre) f->show();
    return true;
}

} // namespace korb
