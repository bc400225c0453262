/*
 * Runs the relays' steady, blinking and timed modes on top of SchedeIO. AccendiRelay and
 * SpegniRelay write the bit at once and leave Contatore or Lampeggio in the card table; the timer
 * handlers read those fields on each tick and do the later switching. InitRelvo comes first,
 * because it creates the timers that AccendiRelay starts.
 */
#include "devices/UsciteRelay.h"

#include "base/RegErrore.h"

#include <algorithm>
#include <limits>

namespace korb {

namespace {

void avvia(Temporizzatore* t) {
    if (t && t->intervallo() == 0) t->impostaIntervallo(FrmTimRelvo::Intervallo);
}

} // namespace

void FrmTimRelvo::CreaTimer(int16_t scheda) {
    if (scheda < 1) return;
    // Slots are indexed by card number, so card 3 needs a vector of 4. The callback keeps this, so
    // the object must stay at its address while its timers live.
    auto crea = [&](std::vector<std::unique_ptr<Temporizzatore>>& v, void (FrmTimRelvo::*gestore)(int16_t)) {
        if (v.size() <= size_t(scheda)) v.resize(size_t(scheda) + 1);
        if (!v[size_t(scheda)]) v[size_t(scheda)] = std::make_unique<Temporizzatore>([this, gestore, scheda] { (this->*gestore)(scheda); });
    };
    crea(timInput_, &FrmTimRelvo::TimInput_Timer);
    crea(timBlink_, &FrmTimRelvo::TimBlink_Timer);
    crea(timRelvo_, &FrmTimRelvo::TimRelvo_Timer);
}

void FrmTimRelvo::TimInput_Timer(int16_t scheda) { schede_.Segnala(scheda, SchedeIO::Accesso::Lettura, schede_.LeggiSchedaIO(scheda), QStringLiteral("TimInput")); }

void FrmTimRelvo::TimBlink_Timer(int16_t scheda) {
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "TimBlink");
    if (!S) return;
    // Inverted once before the loop, so that all blinking relays of the card switch together.
    S->FaseBlink = S->FaseBlink ? 0 : -1;
    bool lampeggia = false;
    for (int16_t r = 1; r <= S->Punti.Num(); ++r) {
        if (!S->Punti[r].Lampeggio) continue;
        lampeggia = true;
        const Esito e = S->FaseBlink ? schede_.SetBitRelay(scheda, S->AddrLed, r) : schede_.ClearBitRelay(scheda, S->AddrLed, r);
        schede_.Segnala(scheda, SchedeIO::Accesso::Uscite, e, QStringLiteral("TimBlink"));
    }
    if (!lampeggia)
        if (Temporizzatore* t = TimBlink(scheda)) t->impostaIntervallo(0);
}

void FrmTimRelvo::TimRelvo_Timer(int16_t scheda) {
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "TimRelvo");
    if (!S) return;
    for (int16_t r = 1; r <= S->Punti.Num(); ++r) {
        PuntoRelay& P = S->Punti[r];
        if (P.Contatore <= 0) continue;   // only counting relays expire
        // AccendiRelay starts the count at 1. With SLed 3 the ticks give 2, 3 and 4, and 4 passes
        // the limit, so the relay goes off on the third tick; SLed 0 and 1 both end on the first.
        // The guard keeps the increment from overflowing.
        if (P.Contatore < std::numeric_limits<int32_t>::max()) ++P.Contatore;
        if (P.Contatore <= std::max<int32_t>(P.SLed, 0)) continue;
        // Cleared before the search below, or this relay would count as still running and keep the
        // timer going.
        P.Contatore = 0;
        schede_.Segnala(scheda, SchedeIO::Accesso::Uscite, schede_.ClearBitRelay(scheda, S->AddrLed, r), QStringLiteral("TimRelvo"));
        const bool contano = std::any_of(S->Punti.begin(), S->Punti.end(), [](const PuntoRelay& Q) { return Q.Contatore > 0; });
        if (!contano)
            if (Temporizzatore* t = TimRelvo(scheda)) t->impostaIntervallo(0);
    }
}

void UsciteRelay::AccendiRelay(int16_t scheda, int16_t relay) {
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "AccendiRelay");
    if (!S) return;
    PuntoRelay* P = S->Punti.at(relay, "AccendiRelay");
    if (!P) return;
    schede_.Segnala(scheda, SchedeIO::Accesso::Uscite, schede_.SetBitRelay(scheda, S->AddrLed, relay), QStringLiteral("AccendiRelay"));
    // TLed wins when both flags are set.
    if (P->TLed) {
        P->Contatore = 1;
        avvia(tim.TimRelvo(scheda));
    } else if (P->BLed) {
        P->Lampeggio = -1;
        avvia(tim.TimBlink(scheda));
    }
}

void UsciteRelay::SpegniRelay(int16_t scheda, int16_t relay) {
    SchedaIO* S = schede_.ListaSchedeIO.at(scheda, "SpegniRelay");
    if (!S) return;
    PuntoRelay* P = S->Punti.at(relay, "SpegniRelay");
    if (!P) return;
    P->Contatore = 0;
    P->Lampeggio = 0;
    schede_.Segnala(scheda, SchedeIO::Accesso::Uscite, schede_.ClearBitRelay(scheda, S->AddrLed, relay), QStringLiteral("SpegniRelay"));
}

void UsciteRelay::InitRelvo() {
    Passi fine(QStringLiteral("Error InitRelvo"));
    for (int16_t c = 1; c <= schede_.NumSchedeIO(); ++c) {
        const QString AddrLed = schede_.ListaSchedeIO[c].AddrLed;
        schede_.InizializzaSchedaIO(c, AddrLed);   // logs its own failure, the read-back still runs
        bool fallita = false;
        // A braced list is evaluated left to right, so on comes before off, and both run before
        // either result is looked at: the outputs are still driven off after a failed switch-on.
        for (const Esito& e : {schede_.AccendiUsciteSchedaIO(c, AddrLed), schede_.SpegniUsciteSchedaIO(c, AddrLed)})
            if (!e.ok()) {
                fallita = true;
                fine.errore(e);
            }
        tim.CreaTimer(c);
        if (fallita) schede_.SegnaGuasta(c);
        const bool lettura = !fallita && schede_.ListaSchedeIO[c].NumPunti > 0;
        // Relies on CreaTimer above, as TimInput gives nullptr for a card without timers.
        tim.TimInput(c)->impostaIntervallo(lettura ? FrmTimRelvo::Intervallo : 0);
    }
}

} // namespace korb
