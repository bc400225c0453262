#pragma once
// The automatic rules of the field devices, as event dispatch runs them for an "N" or "R"
// event of this server's panels: one executor for every kind of device, asked kind by kind
// in the order below.
#include "platform/Esito.h"

#include <cstdint>

namespace korb {

// The event types that rules act on: zone-level types name a sensor, panel-level types the
// whole panel (or sector); no other type triggers any rule.
inline bool TipoZonaRegole(int16_t t) {
    switch (t) {
    case 3: case 10: case 11: case 12: case 13: case 14: case 16: case 27: case 28: case 50: return true;
    default: return false;
    }
}
inline bool TipoCentraleRegole(int16_t t) { return (t >= 4 && t <= 9) || t == 15 || (t >= 17 && t <= 23) || t == 42; }

enum class Dispositivo { Relay, Telecamere, VideoTape, Telecomandi };
inline constexpr Dispositivo DispositiviRegole[] = {Dispositivo::Relay, Dispositivo::Telecamere, Dispositivo::VideoTape,
                                                    Dispositivo::Telecomandi};

class RegoleAutomatiche {
public:
    virtual ~RegoleAutomatiche() = default;
    // Nodes of the kind's rule tree; its rules run only when there are some.
    virtual int16_t NumNodi(Dispositivo d) const = 0;
    // Runs the kind's rules that match the rule key of the four values; `on` -1 switches the
    // matching devices on, 0 off where their rule asks for it. A failure (a node naming a
    // device that is not there) ends the event's automatic actions; it is returned, not logged.
    virtual Esito Esegui(Dispositivo d, int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore,
                         int16_t on) = 0;
};

} // namespace korb
