/*
 * Answers questions about event types, keys and panels by lookup, without changing anything. A yes
 * is -1 and a no is 0, except in TipoNonElencato, which returns a bool. The questions about types
 * rest on fixed lists of numbers, so a new event type has to be weighed against several of them;
 * those about keys read the counters and flags of a StatoChiave.
 */
#include "events/ClassiEventi.h"

#include "base/Routine.h"
#include "events/StatiChiavi.h"
#include "peripherals/Periferica.h"

#include <algorithm>
#include <initializer_list>

namespace korb {

bool TipoNonElencato(int t) { return t == 1 || t == 2 || t == 25 || t == 33 || t == 35 || t == 38 || t == 50; }

namespace {
bool Tra(int t, std::initializer_list<int> tipi) { return std::find(tipi.begin(), tipi.end(), t) != tipi.end(); }
int16_t Flag(bool b) { return b ? -1 : 0; }
} // namespace

int16_t GetClasseEvento(int t) {
    if ((t >= 1 && t <= 8) || (t >= 24 && t <= 27) || (t >= 29 && t <= 31) || (t >= 33 && t <= 36) ||
        (t >= 43 && t <= 49))
        return 0;
    if (Tra(t, {9, 10, 11, 13, 15, 16, 17, 18, 20, 21, 32, 37, 39, 40, 42, 50})) return 1;
    if (Tra(t, {12, 14, 19, 22, 23, 28})) return 2;
    // Types found in no list end here, for example 38, 41 and any number above 50.
    return -1;
}

int16_t IsEventoDiCentrale(int t) { return Flag(Tra(t, {9, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26, 42, 51})); }

int16_t IsEsitoChiamata(int t) { return Flag(t >= 51 && t <= 55); }

int16_t IsEventoNormale(int t) { return Flag(!IsEventoDiCentrale(t) && !IsEsitoChiamata(t)); }

int16_t GetTipoCentrale(const Periferica& P) { return IsTalvane(P.Tipo); }

int16_t IsAperta(const StatoChiave& k) {
    // The search starts at element 1; element 0 is left out and cannot make a key open.
    return Flag(std::any_of(k.Ausiliario27.begin() + 1, k.Ausiliario27.end(), [](int16_t v) { return v != 0; }));
}

int16_t IsAllarme(const StatoChiave& k) {
    return Flag(std::any_of(k.Ausiliario28.begin() + 1, k.Ausiliario28.end(), [](int16_t v) { return v != 0; }));
}

int16_t IsStatoPendente(const StatoChiave& k) {
    return Flag(k.Conferma4 > 0 || k.Conferma5 > 0 || k.Conferma6 > 0 || k.Conferma7 > 0 || k.Conferma20 > 0 ||
                k.Evento13 != 0 || k.MemoriaAllarme != 0);
}

int16_t GetTelecomandoRisposta(int n, const Periferica& P) {
    if (n < 1 || n > 5) return 0;
    const korb::Ausiliario& a = P.Ausiliario[size_t(n)];
    return a.Risposta != 0 ? a.NumTelecomando : int16_t(0);
}

} // namespace korb
