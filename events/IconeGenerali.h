#pragma once
// The general state pictures the event windows show (the pop-up, the acknowledgement window):
// slot n of the general icon set. The icon catalogue of the views owns the set and the
// pictures an operator chose for it; it answers through a subclass. Until then, and for a
// slot without a picture of its own, the built-in pictures drawn here serve: a coloured
// disc with a simple sign per state.
#include <QPixmap>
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

class IconeGenerali {
public:
    virtual ~IconeGenerali() = default;
    // Picture n of the general set (32 x 32); a null picture outside 0..13.
    virtual QPixmap iGenerale(int16_t n) const;

    // The built-in picture of slot n; a null picture outside 0..13.
    static QPixmap IconaPredefinita(int16_t n);
};

} // namespace korb
