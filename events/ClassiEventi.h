#pragma once
// Questions about event types and keys that the maps, the lists, the decoders and the
// command windows ask.
#include <cstdint>

namespace korb {

struct Periferica;
struct StatoChiave;

// Map class of an event type: 0 state, 1 fault, 2 alarm, -1 none.
int16_t GetClasseEvento(int tipo);
// -1 for the types that concern the whole panel.
int16_t IsEventoDiCentrale(int tipo);
// -1 for the results of a PAD call (51..55).
int16_t IsEsitoChiamata(int tipo);
// New events of these types are sounded, shown and printed, but not listed.
bool TipoNonElencato(int tipo);
// -1 for the types listed and described by the key's own (sector) description.
int16_t IsEventoNormale(int tipo);

// -1 when the key's panel is modular (kinds 3, 5, 6).
int16_t GetTipoCentrale(const Periferica& panelDellaChiave);
// -1 when any auxiliary input of the key is open / in alarm.
int16_t IsAperta(const StatoChiave& k);
int16_t IsAllarme(const StatoChiave& k);
// -1 while the key still waits for a state to be confirmed.
int16_t IsStatoPendente(const StatoChiave& k);
// The remote-control output that auxiliary input n (1..5) of the panel answers, 0 for none.
int16_t GetTelecomandoRisposta(int n, const Periferica& panelDellaChiave);

} // namespace korb
