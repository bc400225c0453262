#pragma once
// One analog-value report as the analog-value window shows it. A report (NomiValoriFamiglia.h)
// is read at fixed places, each number by the classic rule (a short or non-numeric field
// reads as 0):
//   1-3 key | 4-8 zone code | 9-21 "hh:mmDDMMYYYY" | 22-24 measured value | 25-27 sensor kind
//   (above 340 an optical detector, else a thermal one) | 28-30 dynamic threshold |
//   31-33 theoretical threshold
// The three values are their digits times 10 (tenths, 0..9990). Each has a mark on the
// detector's graduated scale, at x twips (its number's left edge at x - 360):
//   optical  240 + v / 3600 * 5710 up to 3600, then 5950 + (v - 3600) / 6400 * 2690
//   thermal  240 + v / 3000 * 5465 up to 3000, then 5705 + (v - 3000) / 7000 * 2935
// and a verdict:
//   optical  300 < measured < 7000: 603 in red above the theoretical threshold, else 600 in
//            white; otherwise 601 in yellow. The dynamic-threshold warning (602) shows while
//            that threshold is at most 600 or above 2499.
//   thermal  300 < measured < 5000: 600 in white up to 3000, else 603 in red; otherwise 601 in
//            yellow. Only the measured value is shown; no threshold warning.
// The place: the key's description, and for a zone code of a slot the slot's name; the zone
// name of a slot line (NomiZone of zone code mod 100), or of direct input n (1..8) of a slot
// with no line. A report whose key is no key shows no place.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

namespace korb {

class ListePeriferiche;
class Orologio;
class TabellaChiavi;

int PosizioneOttica(int32_t valore);
int PosizioneTermica(int32_t valore);

struct VistaValoreAnalogico {
    enum class Colore { Bianco, Rosso, Giallo };

    bool ottico = false;
    std::array<int32_t, 3> valori{};   // measured, dynamic threshold, theoretical threshold
    std::array<int, 3> x{};            // each mark's place, twips
    std::array<bool, 3> mostrato{};    // number, mark and legend of each value shown
    int16_t verdetto = 0;              // the verdict's language text
    Colore colore = Colore::Bianco;
    bool avvisoSoglia = false;         // the dynamic-threshold warning
    QString Label1, Label2, Label3;    // time and date, place, zone name
};

VistaValoreAnalogico LeggiValoreAnalogico(QByteArrayView report, const TabellaChiavi& chiavi, const ListePeriferiche& liste,
                                          const Orologio& orologio);

} // namespace korb
