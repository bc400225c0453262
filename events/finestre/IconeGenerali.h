#pragma once
// The general state pictures the event windows show (the pop-up, the acknowledgement window):
// slot n of the general icon set. The icon catalogue of the views owns the set and the
// pictures an operator chose for it; it answers through a subclass. Until then, and for a
// slot without a picture of its own, the built-in pictures drawn here serve: a coloured
// disc with a simple sign per state.
#include "events/IndiciIcone.h"

#include <QPixmap>
#include <cstdint>

namespace korb {

class IconeGenerali {
public:
    virtual ~IconeGenerali() = default;
    // Picture n of the general set (32 x 32); a null picture outside 0..13.
    virtual QPixmap iGenerale(int16_t n) const;

    // The built-in picture of slot n; a null picture outside 0..13.
    static QPixmap IconaPredefinita(int16_t n);
};

} // namespace korb
