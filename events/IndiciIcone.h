#pragma once
// The slots of the general state pictures and the slot that shows each event type. The
// pictures themselves belong to the windows (IconeGenerali); the event engine only needs
// the slot numbers.
#include <cstdint>

namespace korb {

// Slots of the general set (each the state it shows).
namespace icone {
constexpr int16_t Allarme = 0, Guasto = 1, Esclusione = 2, ZonaAperta = 3, Incendio = 4, Pronto = 5,
                  NonPronto = 6, Programmazione = 7, Inserito = 8, ZoneDisabilitate = 9, WalkTestInCorso = 10,
                  WalkTestFinito = 11, Riposo = 12, TuttiGliStati = 13;
constexpr int16_t MaxIconaGenerale = 13;
} // namespace icone

// The slot of the general set that shows event type `tipo`; -1 for the types that leave the
// picture shown as it is.
int16_t IndiceIconaTipoEvento(int16_t tipo);

} // namespace korb
