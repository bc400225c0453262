/*
 * Cuts a status record into numbers and judges whether it is worth decoding. Each decoder clears
 * the output fields, checks the length, fills the raw fields from its own layout and leaves the
 * verdict to one shared routine, which also normalises the zone value and byte3, so both layouts
 * follow the same rules.
 */
#include "events/LetturaStati.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"

namespace korb {

namespace {

int Esa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Board or value in two BCD digits, as the nibbles of one byte or as two characters.
int BCD(uint8_t b) { return (b >> 4) * 10 + (b & 15); }
int BCD(char alta, char bassa) { return Esa(alta) * 10 + Esa(bassa); }

// posizione is the 0-based place of the second character: 4 reads r[3] and r[4], and "1A" gives
// 26.
int Coppia(QByteArrayView r, int posizione) { return Esa(r[posizione - 1]) * 16 + Esa(r[posizione]); }

int16_t Risultato(CampiStato& f) {
    if (f.valore > 145 && f.valore != 151) f.valore = 0;
    // Has to run before byte3 is masked below. Value 45 with byte3 0x21 gives 245 and leaves byte3
    // at 1.
    f.valoreEsteso = f.zonaIlleggibile ? int16_t(0) : int16_t(f.valore + 100 * (f.byte3 / 16));
    f.byte3 = int16_t(f.byte3 & 15);
    if (f.scheda < 1 || f.scheda > 64) return 0;
    if (f.valore != 0 || f.byte3 != 0) return -1;
    // An index of 124 or above 200 makes the record count even when its bytes are zero.
    return f.byte1 != 0 || f.byte2 != 0 || f.indice > 200 || f.indice == 124 ? int16_t(-1) : int16_t(0);
}

} // namespace

int16_t DecodificaEventoEsteso(QByteArrayView r, CampiStato& f) {
    f = CampiStato{};
    // Index 7 is the last one read, so the closing E may be absent.
    if (r.size() < 8) {
        RegErrore(0, 0, 0, QStringLiteral("DecodificaEventoEsteso: status record of %1 bytes").arg(r.size()));
        return 0;
    }
    f.scheda = int16_t(BCD(uint8_t(r[1])));
    f.subunit = uint8_t(r[2]);
    f.indice = uint8_t(r[3]);
    f.byte1 = uint8_t(r[4]);
    f.byte2 = uint8_t(r[5]);
    f.byte3 = uint8_t(r[6]);
    f.valore = int16_t(BCD(uint8_t(r[7])));
    return Risultato(f);
}

int16_t DecodificaAnalogicoDiretto(QByteArrayView r, CampiStato& f) {
    f = CampiStato{};
    if (r.size() < 14) {
        RegErrore(0, 0, 0, QStringLiteral("DecodificaAnalogicoDiretto: status record of %1 bytes").arg(r.size()));
        return 0;
    }
    f.scheda = int16_t(BCD(r[1], r[2]));
    f.subunit = int16_t(Coppia(r, 4));
    f.indice = uint8_t(r[5]);
    f.byte1 = int16_t(Coppia(r, 7));
    f.byte2 = int16_t(Coppia(r, 9));
    f.byte3 = int16_t(Coppia(r, 11));
    f.valore = int16_t(Val(r.sliced(12, 2)));
    if (f.valore < 0) {
        // "-5": a zone cannot be negative; the record still tells its status.
        f.valore = 0;
        f.zonaIlleggibile = true;
    }
    return Risultato(f);
}

} // namespace korb
