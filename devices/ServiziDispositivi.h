#pragma once
// What the field devices need of the rest of the workstation, as interfaces that devices/
// owns and others implement (the workstation connects them):
//  - MenuRelay: the main window's relay items, shown once the relays have cards.
//  - ServiziVideo: the camera and video-tape services, which the line-kind scan starts for
//    their lines.
//  - EsecutoreRegole: the automatic rules of one kind of device, as the module serves them
//    to event dispatch (the cameras' and video tapes' are given to it).
//  - AzioniTelecomando: what a remote-control rule that fires does to its output.
#include "platform/Esito.h"

#include <cstdint>

namespace korb {

class MenuRelay {
public:
    virtual ~MenuRelay() = default;
    // Makes the relay list item (relaymnu) and the relay panel item (LedMnu) visible.
    virtual void MostraMenuRelay() = 0;
};

class EsecutoreRegole {
public:
    virtual ~EsecutoreRegole() = default;
    // Nodes of the kind's rule-key index.
    virtual int16_t NumNodi() const = 0;
    // Applies the rule key of the four values to the index: `on` -1 switches the devices of
    // its rules on, 0 off where they ask for it. The first failure ends it and is returned.
    virtual Esito Esegui(int16_t TipoEvento, int16_t CodPeriferica, int16_t Settore, int16_t NumSensore, int16_t on) = 0;
};

class AzioniTelecomando {
public:
    virtual ~AzioniTelecomando() = default;
    // Output `NumTelecom` (1..5) of the panel at `IdxPerOnLine` of the panels on line, switched
    // on (-1) by a new event, or off (0) by a restore where it asks for it.
    virtual Esito AzioneTelecomando(int16_t IdxPerOnLine, int16_t NumTelecom, int16_t on) = 0;
};

class ServiziVideo {
public:
    virtual ~ServiziVideo() = default;
    // Whether the service runs (false: the kind's lines are not served).
    virtual bool AvviaVideoCamera() = 0;
    virtual bool AvviaVideoTape() = 0;
};

} // namespace korb
