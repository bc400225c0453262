#pragma once
// The automatic rules of the field devices, as event dispatch runs them for an "N" or "R"
// event of this server's panels: one executor for every kind of device, asked kind by kind
// in the order below.
#include <cstdint>

namespace korb {

enum class Dispositivo { Relay, Telecamere, VideoTape, Telecomandi };
inline constexpr Dispositivo DispositiviRegole[] = {Dispositivo::Relay, Dispositivo::Telecamere, Dispositivo::VideoTape,
                                                    Dispositivo::Telecomandi};

class RegoleAutomatiche {
public:
    virtual ~RegoleAutomatiche() = default;
    // Nodes of the kind's rule tree; its rules run only when there are some.
    virtual int16_t NumNodi(Dispositivo d) const = 0;
    // Runs the kind's rules that match the rule key of the four values; `on` -1 switches the
    // matching devices on, 0 off where their rule asks for it.
    virtual void Esegui(Dispositivo d, int16_t tipo, int16_t CodPeriferica, int16_t Settore, int16_t sensore,
                        int16_t on) = 0;
};

} // namespace korb
