/*
 * Fills one list of event-type names from two sources, numbered language texts for the low types
 * and fixed strings for the rest, and answers lookups from it.
 */
#include "base/NomiEventi.h"

#include "platform/Testi.h"

#include <QDir>
#include <array>

namespace korb {

namespace {
// Indexed by the event type itself, so entry 0 only fills a place; type 3, for instance, takes
// text 183.
constexpr std::array<int16_t, 51> TestiTipi = {
    0,   176, 190, 183, 177, 178, 179, 180, 181, 182, 186, 188, 184, 185, 187, 189, 191, 192,
    193, 194, 195, 196, 200, 201, 197, 198, 199, 202, 203, 367, 368, 369, 204, 205, 521, 522,
    525, 526, 539, 207, 208, 562, 567, 582, 583, 577, 578, 579, 580, 581, 604,
};
const char* const TipiPAD[] = {"errore PAD", "NUMBER BUSY", "OUT OF ORDER", "INVALID CALL STATE", "NOT OBTAINABLE"};
} // namespace

int16_t NomiEventi::NumeroTesto(int tipo) { return tipo >= 1 && tipo <= 50 ? TestiTipi[size_t(tipo)] : int16_t(0); }

void NomiEventi::LoadNomiEventi(const Testi& testi) {
    for (int t = 1; t <= 50; ++t) nomi_[t] = testi.Testo(NumeroTesto(t));
    // Type 51 takes entry 0 and type 55 entry 4, the last one, so MaxTipi and TipiPAD must grow
    // together.
    for (int t = 51; t <= MaxTipi; ++t) nomi_[t] = QString::fromLatin1(TipiPAD[t - 51]);
}

QString NomiEventi::nome(int tipo) const { return tipo >= 1 && tipo <= MaxTipi ? nomi_[tipo] : QString(); }

QString FileGuida(const QString& PercorsoConfig, int16_t lingua) {
    return QDir(PercorsoConfig).filePath(QStringLiteral("K-orb%1.hlp").arg(lingua));
}

} // namespace korb
