#pragma once
// The header of the workstation network's service messages, which the lines, the panel
// download and the workstation network build alike: "Q", the sender's server (2) and
// workstation (2) numbers, the code (3), then a first (2) and a second (3) argument, all
// zero-padded; the data follows with no separator.
#include <QByteArray>
#include <cstdint>

namespace korb {

inline constexpr int LunghezzaTestataServizio = 13;
inline constexpr int PosizioneCodiceServizio = 5;   // 0-based: the code is bytes 6..8

// The header and `dati`; empty (logged) when a value does not fit its field.
QByteArray CreaMsgServizio(int16_t codice, int16_t servId, int16_t numero, int16_t primo, int16_t secondo,
                           const QByteArray& dati);

} // namespace korb
