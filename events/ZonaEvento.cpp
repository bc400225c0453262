/*
 * Cuts an event string into numbers and times, then finds the sensor record for a slot, line,
 * module and zone. The parts LeggiCampiEvento splits out of the zone code are the arguments
 * SensoreEvento expects.
 */
#include "events/ZonaEvento.h"

#include "events/StringaEvento.h"
#include "peripherals/Periferica.h"
#include "platform/Numeri.h"

#include <algorithm>

namespace korb {

CampiEvento LeggiCampiEvento(QByteArrayView s) {
    // sliced needs a range inside the view, so the length is cut to what is left: in an
    // 8-character string, campo(6, 5) yields 2 characters.
    const auto campo = [&](qsizetype da, qsizetype n) {
        return da < s.size() ? s.sliced(da, qMin(n, s.size() - da)) : QByteArrayView();
    };
    CampiEvento c;
    c.tipo = s.isEmpty() ? char(0) : s[0];
    c.tipoEvento = int16_t(std::clamp<int64_t>(Val(campo(1, 2)), -99, 99));
    // Clamping comes before the cast, so an odd value cannot wrap round in 16 bits.
    c.chiave = int16_t(std::clamp<int64_t>(Val(campo(3, 3)), -99, 999));
    c.codiceZona = int32_t(std::clamp<int64_t>(Val(campo(6, 5)), -9999, 99999));
    c.ausiliario = int16_t(std::clamp<int64_t>(Val(campo(11, 2)), -9, 99));
    c.oraData = campo(13, 13).toByteArray();
    c.ora = campo(13, 5).toByteArray();
    const int32_t v = std::max<int32_t>(c.codiceZona, 0);
    if (v <= INT16_MAX) {
        c.zona = int16_t(v);
        ScomponiCodiceZona(c.zona, c.slot, c.linea, c.modulo);
    } else {
        // Five digits can exceed 16 bits: the same split, by the digits.
        c.slot = int16_t(v / 1000 % 10);
        c.linea = int16_t(v / 10000);
        c.modulo = int16_t(v / 100 % 10);
        if (c.slot > 0 && c.linea > 0) ++c.modulo;
        c.zona = int16_t(c.slot > 0 ? v % 100 : v % 1000);
    }
    return c;
}

EsitoSensore SensoreEvento(const Periferica& P, int16_t slot, int16_t linea, int16_t modulo, int16_t z) {
    EsitoSensore e;
    if (slot != 0) {
        if (slot < 1 || slot > MaxSlot) {
            e.errore = true;
            return e;
        }
        const Slot& S = P.Slot[size_t(slot)];
        if (linea == 0) {
            // A zone outside the direct inputs leaves the sensor null without setting errore.
            if (z >= 1 && z <= NumSensoriDiretti) e.sensore = &S.SensoriDiretti[size_t(z)];
            return e;
        }
        if (linea < 1 || linea > NumLineeSlot || modulo < 1 || modulo > NumModuliLinea) {
            e.errore = true;
            return e;
        }
        const ModuloLinea& M = S.LineaSlot[size_t(linea)].ModuloLinea[size_t(modulo)];
        // Only the last two digits number a sensor within a module: 115 means sensor 15.
        const int16_t d = int16_t(z % 100);
        if (d < 1 || d > M.NumSensori) return e;
        // errore here means the module's count admits the sensor but its list does not hold it.
        if (!M.Sensori.valido(d)) e.errore = true;
        else e.sensore = &M.Sensori[d];
        return e;
    }
    if (z < 1 || z > P.NumSensori) return e;
    if (!P.Sensori.valido(z)) e.errore = true;
    else e.sensore = &P.Sensori[z];
    return e;
}

} // namespace korb
