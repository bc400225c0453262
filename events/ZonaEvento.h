#pragma once
// Reading an event string as dispatch, the acknowledgement window and printing read it, and
// finding the zone record its zone code points at.
//
// Each field is read at its fixed place as the value of its digits, so a damaged string gives
// neutral values (0, an empty time) instead of failing. The zone code is then split by
// ScomponiCodiceZona into slot, line, module and zone z, and the zone record is:
//   slot and line set  sensor z of device list `modulo` of line `linea` of slot `slot`
//   slot without line  direct input z (1..8) of slot `slot`
//   no slot            the panel's own zone z (1..NumSensori)
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace korb {

struct Periferica;
struct Sensore;

struct CampiEvento {
    char tipo = 0;                // kind letter, 0 for an empty string
    int16_t tipoEvento = 0;
    int16_t chiave = 0;
    int32_t codiceZona = 0;       // the full zone code of positions 7-11
    int16_t slot = 0, linea = 0, modulo = 0;
    int16_t zona = 0;             // the zone within its group
    int16_t ausiliario = 0;
    QByteArray oraData;           // positions 14-26
    QByteArray ora;               // positions 14-18, "hh:mm"
};

CampiEvento LeggiCampiEvento(QByteArrayView s);

struct EsitoSensore {
    const Sensore* sensore = nullptr;   // null when the zone has no record
    bool errore = false;                // slot, line or list outside the panel's tables
};

EsitoSensore SensoreEvento(const Periferica& P, int16_t slot, int16_t linea, int16_t modulo, int16_t z);

} // namespace korb
