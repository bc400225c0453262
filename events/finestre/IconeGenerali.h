#pragma once
// What the event windows ask of the views' icon catalogue: the live pictures of the general
// state set (set 3), which the pop-up, the acknowledgement window and the reception window
// show, and the tooltip of a state icon. The catalogue owns the set, the pictures a site chose
// for it and their built-in fall-backs; it implements this interface and the workstation wires
// it. Pure virtual.
#include "events/IndiciIcone.h"

#include <QPixmap>
#include <cstdint>

class QLabel;

namespace korb {

class IconeGenerali {
public:
    // The tooltip kind of the state icons of the reception window, the map and the card.
    static constexpr int16_t DescrizioneStato = 3;

    virtual ~IconeGenerali() = default;
    // The live picture of slot n of the general set; a null picture outside 0..13.
    virtual QPixmap iGenerale(int16_t n) const = 0;
    // Shows `etichetta` as the tooltip of icon `indice` of kind `tipo`, placed by the icon's top
    // and left and its side, all in twips within the label's parent.
    virtual void MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione,
                                  int16_t tipo) = 0;
};

} // namespace korb
