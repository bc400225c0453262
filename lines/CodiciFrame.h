#pragma once
// The start and end codes of the panel frames. Frames are bytes, so code 254 always survives
// and the usual codes 254/255 are chosen; the brace mode (123/125, with hexadecimal answers)
// is kept for sites whose panels speak it.
#include <cstdint>

namespace korb {

struct CodiciFrame {
    int16_t ModoGraffe = 0;      // -1 brace mode
    uint8_t CodiceInizio = 254;
    uint8_t CodiceFine = 255;

    // The codes of start-up: a byte of code 254 taken through a byte string and back.
    static CodiciFrame Scegli();
    static CodiciFrame Graffe() { return {-1, 123, 125}; }
};

} // namespace korb
