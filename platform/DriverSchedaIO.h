#pragma once
// The driver of the digital I/O cards that drive the relays, by role: each card model has a
// driver library with the same four routines (initialise a card, make a card the current
// one, write an output port, read back what an output port holds). A port is addressed as
// group * 256 + port, each group holding the three 8-bit ports 0, 1 and 2. Port values are
// 0..255.
//
// The results a real driver returns are not examined by the system; a routine fails (an Esito
// with an error) only when the driver cannot be used at all: its library is missing, or the
// card cannot be reached. The only backend on this platform is the simulated card
// (platform/SchedaIOSimulata.h).
#include "platform/Esito.h"

#include <cstdint>

namespace korb {

class DriverSchedaIO {
public:
    virtual ~DriverSchedaIO() = default;
    // Initialises card `scheda` (the card's number for its driver) at base address
    // `indirizzoBase` with interrupt `irq`.
    virtual Esito Inizializza(int32_t scheda, uint32_t indirizzoBase, int32_t irq) = 0;
    // Makes card `scheda` the current one: the port routines act on it.
    virtual Esito ImpostaScheda(int32_t scheda) = 0;
    // Writes `valore` to output port `porta` of the current card.
    virtual Esito ScriviPorta(int32_t porta, int32_t valore) = 0;
    // Reads back into `valore` what output port `porta` of the current card holds; `valore` is
    // left as it is when the call fails.
    virtual Esito LeggiPorta(int32_t porta, int32_t& valore) = 0;
};

// The driver of each card model, by the card's type: 1 (24 points, one group), 2 (48 points,
// two groups), 3 (144 points, six groups); nullptr for any other type, which has no driver.
class DriverSchedeIO {
public:
    virtual ~DriverSchedeIO() = default;
    virtual DriverSchedaIO* Driver(int16_t tipo) = 0;
};

} // namespace korb
