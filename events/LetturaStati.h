#pragma once
// Cutting one status record into the fields the status decoder reads. The records come from
// the receiver-bus and interface-bus lines, which queue them in the form of their answers
// (and the no-answer fault records imitate it):
//   binary, 9 bytes:       S, BCD board, status byte 1, index, byte1, byte2, byte3, BCD value, E
//   hexadecimal, 15 bytes: S, board(2), status(2) as hexadecimal, index, byte1..byte3 (2 each),
//                          value as two decimal digits, E
#include <QByteArrayView>
#include <cstdint>

namespace korb {

struct CampiStato {
    int16_t scheda = 0;
    int16_t subunit = 0;       // the status byte 1 position of the answer
    int16_t indice = 0;        // subunit of the record, or the fault code of a fault record
    int16_t byte1 = 0, byte2 = 0, byte3 = 0;
    int16_t valore = 0;        // zone 0..145 or 151; other values read as 0
    int16_t valoreEsteso = 0;  // valore + 100 x the high nibble of byte3 (byte3 keeps the low one)
    bool zonaIlleggibile = false;   // the value carried a sign: read as 0, the record kept
};

// Binary (DecodificaEventoEsteso) and hexadecimal (DecodificaAnalogicoDiretto) records. 0 for
// a board outside 1..64 or a plain record with nothing set; -1 for a record worth decoding. A
// record too short for its layout is logged and gives 0.
int16_t DecodificaEventoEsteso(QByteArrayView record, CampiStato& fuori);
int16_t DecodificaAnalogicoDiretto(QByteArrayView record, CampiStato& fuori);

} // namespace korb
