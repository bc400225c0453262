/*
 * Turns one fixed-place report into display data: numbers are cut out and scaled, marks placed,
 * the verdict and its colour chosen, and the texts looked up last. What comes from the report
 * alone is filled in before the key table is asked, so an early return keeps the values and the
 * time and leaves just the remaining labels incomplete. Indexes are checked against their tables
 * before use.
 */
#include "events/ValoriAnalogici.h"

#include "base/RegErrore.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"

#include <QLocale>

namespace korb {

namespace {

constexpr int16_t TestoNormale = 600, TestoFuoriScala = 601, TestoSoglia = 603;

// The field at positions da..da+n-1 (from 1); what the report lacks reads as empty.
QByteArrayView Campo(QByteArrayView s, int da, int n) {
    // Without this check sliced would start past the end; a field cut short by the end keeps the
    // characters it has.
    if (s.size() < da) return {};
    return s.sliced(da - 1, std::min<qsizetype>(n, s.size() - (da - 1)));
}

int32_t Valore(QByteArrayView s, int da) { return int32_t(std::clamp<int64_t>(Val(Campo(s, da, 3)), 0, 999)) * 10; }

} // namespace

// Multiplies before dividing, since dividing first would lose the fraction: 1800 gives 240 + 2855
// = 3095. Both segments give 5950 at 3600, so the scale has no jump.
int PosizioneOttica(int32_t v) {
    v = std::max<int32_t>(v, 0);
    return v <= 3600 ? 240 + v * 5710 / 3600 : 5950 + (v - 3600) * 2690 / 6400;
}

int PosizioneTermica(int32_t v) {
    v = std::max<int32_t>(v, 0);
    return v <= 3000 ? 240 + v * 5465 / 3000 : 5705 + (v - 3000) * 2935 / 7000;
}

VistaValoreAnalogico LeggiValoreAnalogico(QByteArrayView r, const TabellaChiavi& chiavi, const ListePeriferiche& liste,
                                          const Orologio& orologio) {
    using C = VistaValoreAnalogico::Colore;
    VistaValoreAnalogico v;
    const int16_t k = int16_t(std::clamp<int64_t>(Val(Campo(r, 1, 3)), 0, 999));
    int16_t z = int16_t(std::clamp<int64_t>(Val(Campo(r, 4, 5)), 0, INT16_MAX)), slot = 0, linea = 0, modulo = 0;
    ScomponiCodiceZona(z, slot, linea, modulo);
    v.valori = {Valore(r, 22), Valore(r, 28), Valore(r, 31)};
    // Compared as plain digits, unlike the three values, which are already times 10.
    v.ottico = Val(Campo(r, 25, 3)) > 340;
    const int32_t misura = v.valori[0];
    if (v.ottico) {
        for (size_t i = 0; i < 3; ++i) v.x[i] = PosizioneOttica(v.valori[i]);
        v.mostrato = {true, true, true};
        if (misura > 300 && misura < 7000) {
            v.verdetto = v.valori[2] < misura ? TestoSoglia : TestoNormale;
            v.colore = v.valori[2] < misura ? C::Rosso : C::Bianco;
        } else {
            v.verdetto = TestoFuoriScala;
            v.colore = C::Giallo;
        }
        v.avvisoSoglia = v.valori[1] <= 600 || v.valori[1] > 2499;
    } else {
        v.x = {PosizioneTermica(misura), 0, 0};
        v.mostrato = {true, false, false};
        if (misura > 300 && misura < 5000) {
            // Readings are multiples of 10, so 3000 is the last normal one and 3010 the first over
            // the threshold.
            v.verdetto = misura < 3001 ? TestoNormale : TestoSoglia;
            v.colore = misura < 3001 ? C::Bianco : C::Rosso;
        } else {
            v.verdetto = TestoFuoriScala;
            v.colore = C::Giallo;
        }
    }

    const QDateTime quando = GetOraeData(Campo(r, 9, 13), orologio);
    v.Label1 = quando.time().toString(QStringLiteral("hh:mm")) + QLatin1Char(' ') +
               QLocale().toString(quando.date(), QLocale::ShortFormat);

    const Chiave* K = chiavi.chiave(k);
    if (!K) {
        RegErrore(0, 0, 0, QStringLiteral("SetCurrentVA: report of key %1, which is no key").arg(k));
        return v;
    }
    v.Label2 = K->Descrizione;
    if (slot == 0 || !liste.ListaPerOnLine.valido(K->IdxPerOnLine)) return v;
    const Periferica& P = liste.ListaPerOnLine[K->IdxPerOnLine];
    // The slot is one digit of the zone code and may exceed the array; the label then stays at the
    // key's description.
    if (slot > MaxSlot) return v;
    const Slot& S = P.Slot[size_t(slot)];
    v.Label2 += QLatin1Char(' ') + S.Descrizione;
    if (linea >= 1 && linea <= NumLineeSlot) {
        const LineaSlot& L = S.LineaSlot[size_t(linea)];
        if (z >= 1 && z <= Val(L.MaxZona) && L.NomiZone.valido(z)) v.Label3 = L.NomiZone[z];
    } else if (linea == 0 && z >= 1 && z <= NumSensoriDiretti) {
        v.Label3 = S.SensoriDiretti[size_t(z)].Descrizione;
    }
    return v;
}

} // namespace korb
