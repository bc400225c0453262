#pragma once
// The general state pictures the event windows show (the pop-up, the acknowledgement window):
// slot n of the general icon set. The icon catalogue of the views owns the set and the
// pictures an operator chose for it; it answers through IconeGenerali. The built-in pictures
// drawn here (IconeIncorporate) serve until the catalogue exists, and for a slot without a
// picture of its own: a coloured disc with a simple sign per state.
#include "events/IndiciIcone.h"

#include <QPixmap>
#include <cstdint>

namespace korb {

class IconeGenerali {
public:
    virtual ~IconeGenerali() = default;
    // Picture n of the general set (32 x 32); a null picture outside 0..13.
    virtual QPixmap iGenerale(int16_t n) const = 0;

    // The built-in picture of slot n; a null picture outside 0..13.
    static QPixmap IconaPredefinita(int16_t n);
};

// The built-in pictures for every slot.
class IconeIncorporate : public IconeGenerali {
public:
    QPixmap iGenerale(int16_t n) const override { return IconaPredefinita(n); }
};

} // namespace korb
