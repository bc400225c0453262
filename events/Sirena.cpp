#include "events/Sirena.h"

#include "app/shared/RegErrore.h"
#include "app/shared/Suoni.h"
#include "platform/Suono.h"

namespace korb {

Sirena::Sirena(Suono& suono, const Suoni& suoni) : suono_(suono), suoni_(suoni) {
    suono_.impostaGestoreFine([this](Suono::Fine f) { fineSuono(f == Suono::Fine::Completato); });
}

Sirena::~Sirena() { suono_.impostaGestoreFine({}); }

void Sirena::AvviaSirena(int16_t n, int16_t tipo, int16_t ripeti) {
    (void)tipo;
    // Slot 0 and slots outside 1..20 have no file: a beep (only slots 1..20 are looked up).
    if (n < 1 || n > Suoni::NumSuoni || suoni_.FileSuoni[n].trimmed().isEmpty()) n = SlotBeep;
    if (suonoInCorso_ >= n) return;
    if (n == SlotBeep) {
        avviaBeep();
        return;
    }
    beepRipetuto_ = 0;
    if (suonoInCorso_ > 0) suono_.Ferma();
    const Esito e = suono_.Suona(suoni_.FileSuoni[n], ripeti != 0);
    if (!e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("AvviaSirena"));
        avviaBeep();
        return;
    }
    suonoInCorso_ = n;
    return;
}

void Sirena::SpegniSirena() {
    suonoInCorso_ = Silenzio;
    beepRipetuto_ = 0;
    suono_.Ferma();
}

void Sirena::CicloPrincipale(int contatoreCicli) {
    if (beepRipetuto_ != 0 && contatoreCicli % 10 == 0) suono_.Beep();
}

void Sirena::avviaBeep() {
    suono_.Beep();
    beepRipetuto_ = -1;
    suonoInCorso_ = SlotBeep;
}

void Sirena::fineSuono(bool completato) {
    if (suonoInCorso_ <= 0) return;   // nothing of ours was playing
    if (completato) {
        suonoInCorso_ = Silenzio;
        beepRipetuto_ = 0;
    } else {
        RegErrore(0, 0, 0, QStringLiteral("AvviaSirena"));
        avviaBeep();
    }
}

} // namespace korb
