/*
 * Builds and holds the network side of the terminals and passes incoming line messages on. Collega
 * must come first, since CreaServizi and the forwarding methods read the links it stores;
 * CreaServizi then makes the handshake, the dispatcher and the assignment model, and the window
 * can be made only after that. Service messages go through the dispatcher, while panel lists,
 * configuration and polls go straight to the given handlers.
 */
#include "network/ModuloRete.h"

#include "base/ModuloBase.h"
#include "base/RegErrore.h"
#include "base/RegistroFinestre.h"
#include "lines/ModuloLinee.h"
#include "network/AssegnazioneTerminali.h"
#include "network/ComunicazioneServizio.h"
#include "network/HandshakeTerminali.h"
#include "network/frmTerminali.h"
#include "peripherals/ModuloPeriferiche.h"

namespace korb {

ModuloRete::ModuloRete() = default;

ModuloRete::~ModuloRete() {
    // The window goes before the model it shows.
    frmTerminali_.reset();
}

void ModuloRete::Collega(Collegamenti c) {
    c_.emplace(std::move(c));
    // The window is made when the menu entry is opened, not here, so registering works before
    // CreaServizi; until the assignment model exists the entry returns false.
    c_->registro.Registra(FinestraMenu::frmTerminali, {[this] {
                              frmTerminali* w = FinestraTerminali();
                              if (!w) return false;
                              w->Mostra();
                              return true;
                          }});
}

void ModuloRete::CreaServizi() {
    ModuloLinee& l = c_->linee;
    // Without these objects nothing is made: with servizio and assegnazione still null, service
    // messages are ignored and no window opens.
    if (!l.linkLinee || !l.listeTerminali || !l.comm || !c_->periferiche.liste) {
        RegErrore(0, 0, -1, QStringLiteral("CreaServizi: the lines are missing"));
        return;
    }
    const Gestori& g = c_->gestori;
    handshake = std::make_unique<HandshakeTerminali>(
        HandshakeTerminali::Collegamenti{l.linee, *l.linkLinee, *l.listeTerminali, c_->diritti});
    // The dispatcher keeps a reference to *handshake, so the handshake is made first and must live
    // as long as the dispatcher is used.
    servizio = std::make_unique<ComunicazioneServizio>(
        l.linee, GestoriRete{*handshake, g.registro, g.testi, g.login, g.operatori, g.configurazione, g.comandi});
    assegnazione = std::make_unique<AssegnazioneTerminali>(
        AssegnazioneTerminali::Collegamenti{l.linee, *c_->periferiche.liste, *l.listeTerminali, *l.comm});
}

frmTerminali* ModuloRete::FinestraTerminali() {
    if (!frmTerminali_ && assegnazione) {
        frmTerminali_ = std::make_unique<frmTerminali>(
            frmTerminali::Collegamenti{*assegnazione, c_->base.nomi, c_->abilitaPrincipale});
        c_->registro.disposizione.Possiedi(*frmTerminali_);
    }
    return frmTerminali_.get();
}

void ModuloRete::ComunicazioneDiServizio(int16_t linea, int16_t stazione, const QByteArray& messaggio) {
    if (servizio) servizio->ComunicazioneDiServizio(linea, stazione, messaggio);
}

void ModuloRete::ComunicazioneListaCentrali(int16_t linea, const QByteArray& messaggio) {
    Passi p(QStringLiteral("error ComunicazioneListaCentrali"));
    p.passo([&] { return c_->gestori.configurazione.ComunicazioneListaCentrali(linea, messaggio); });
}

void ModuloRete::RiceviConfigurazione(int16_t linea, int16_t stazione, const QByteArray& messaggio) {
    Passi p(QStringLiteral("error RiceviConfigurazione"));
    p.passo([&] { return c_->gestori.configurazione.RiceviConfigurazione(linea, stazione, messaggio); });
}

void ModuloRete::PollTerminali(int16_t linea) { c_->gestori.comandi.PollTerminali(linea); }

} // namespace korb
