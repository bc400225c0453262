/*
 * Lets the highest slot win and turns a file that cannot be played into the repeated beep. A
 * request goes from AvviaSirena to the player held by finestra(), whose end callback returns
 * through fineSuono. They share suonoInCorso_, the slot sounding, and beepRipetuto_, which the
 * main tick reads to repeat the beep.
 */
#include "events/Sirena.h"

#include "base/RegErrore.h"
#include "base/Suoni.h"
#include "events/SirenaFrm.h"

namespace korb {

Sirena::Sirena(Suono& suono, const Suoni& suoni) : suono_(suono), suoni_(suoni) {}

Sirena::~Sirena() = default;

SirenaFrm& Sirena::finestra() {
    if (!finestra_) {
        finestra_ = std::make_unique<SirenaFrm>(suono_);
        finestra_->allaFine = [this](Suono::Fine f) { fineSuono(f); };
    }
    return *finestra_;
}

void Sirena::AvviaSirena(int16_t n, int16_t tipo, int16_t ripeti) {
    // Slot 0 and slots outside 1..20 have no file: a beep (only slots 1..20 are looked up).
    if (n < 1 || n > Suoni::NumSuoni || suoni_.FileSuoni[n].trimmed().isEmpty()) n = SlotBeep;
    // With slot 5 sounding, requests for 5 or 3 end here, while 7 goes on and replaces it.
    if (suonoInCorso_ >= n) return;
    if (n == SlotBeep) {
        avviaBeep();
        return;
    }
    beepRipetuto_ = 0;
    SirenaFrm& f = finestra();
    if (suonoInCorso_ > 0) f.StopSirena();
    f.SetSirena(suoni_.FileSuoni[n], suoni_.TipiSuoni.valore(tipo, "AvviaSirena"), ripeti);
    const Esito e = f.PlaySirena();
    if (!e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("AvviaSirena"));
        avviaBeep();
        return;
    }
    suonoInCorso_ = n;
}

void Sirena::SpegniSirena() {
    // The state is cleared before the stop, so an end reported while stopping finds -1 in
    // fineSuono and is ignored instead of starting a beep.
    suonoInCorso_ = Silenzio;
    beepRipetuto_ = 0;
    finestra().StopSirena();
}

void Sirena::CicloPrincipale(int contatoreCicli) {
    if (beepRipetuto_ != 0 && contatoreCicli % 10 == 0) suono_.Beep();
}

void Sirena::avviaBeep() {
    suono_.Beep();
    beepRipetuto_ = -1;
    suonoInCorso_ = SlotBeep;
}

void Sirena::fineSuono(Suono::Fine fine) {
    if (suonoInCorso_ <= 0) return;   // nothing of ours was playing
    if (fine == Suono::Fine::Completato) {
        suonoInCorso_ = Silenzio;
        beepRipetuto_ = 0;
    } else {
        RegErrore(0, 0, 0, QStringLiteral("AvviaSirena"));
        avviaBeep();
    }
}

} // namespace korb
