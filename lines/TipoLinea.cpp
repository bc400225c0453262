/*
 * Translates between the stored three-letter codes and the enum, and sorts the kinds into network
 * and device lines. NomeTipoLinea holds the only table of codes; TipoLineaDaTesto searches it, so
 * the two directions can't disagree. A kind is in at most one of the two groups, and PAL, SCH,
 * PAD, DIR and TLV are in neither.
 */
#include "lines/TipoLinea.h"

namespace korb {

TipoLinea TipoLineaDaTesto(const QString& testo) {
    // Starts at 1 to pass over Sconosciuto, and relies on the enum values being consecutive up to
    // UltimoTipoLinea.
    for (int i = 1; i <= int(UltimoTipoLinea); ++i)
        if (testo == NomeTipoLinea(TipoLinea(i))) return TipoLinea(i);
    return TipoLinea::Sconosciuto;
}

QLatin1String NomeTipoLinea(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::Sconosciuto: return QLatin1String();
    case TipoLinea::PAL: return QLatin1String("PAL");
    case TipoLinea::SCH: return QLatin1String("SCH");
    case TipoLinea::PAD: return QLatin1String("PAD");
    case TipoLinea::DIR: return QLatin1String("DIR");
    case TipoLinea::TLV: return QLatin1String("TLV");
    case TipoLinea::TCP: return QLatin1String("TCP");
    case TipoLinea::TTV: return QLatin1String("TTV");
    case TipoLinea::TER: return QLatin1String("TER");
    case TipoLinea::MON: return QLatin1String("MON");
    case TipoLinea::REL: return QLatin1String("REL");
    case TipoLinea::TLC: return QLatin1String("TLC");
    case TipoLinea::CMD: return QLatin1String("CMD");
    }
    // Reached only by a value that is no enumerator, such as a bad cast; it reads like
    // Sconosciuto.
    return QLatin1String();
}

bool LineaDiRete(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}

bool LineaDispositivo(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON: return false;
    }
    // As above, a value outside the enum belongs to no group.
    return false;
}

} // namespace korb
