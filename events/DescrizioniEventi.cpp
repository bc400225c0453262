/*
 * Builds the panel, sector and zone texts of an event from the total panel list. The panel text is
 * the return value, while the other two go out through references that are emptied first, so an
 * early return leaves no text of a former call. After the look-up the path splits: remote-control
 * events, then panels with one flat sensor list, then panels whose zone code is broken down into
 * slot, line and module. An index out of range is reported through Passi, and the panel text is
 * still returned.
 */
#include "events/DescrizioniEventi.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "base/Suoni.h"
#include "events/StringaEvento.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Testi.h"

#include <cstdlib>
#include <limits>

namespace korb {

namespace {

constexpr int32_t ErroreIndice = 9;

// n in at least `cifre` digits, the sign before them.
QString cifre(int n, int larghezza) {
    // The width counts digits only, so the sign is added afterwards: -3 at width 2 gives "-03",
    // where padding the signed number would spend a place on the sign.
    const QString d = QStringLiteral("%1").arg(std::abs(n), larghezza, 10, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + d : d;
}

} // namespace

QString DescrizioniEventi::getDescrPer(int16_t ServId, int16_t CodPeriferica, int16_t numSettore, int16_t TipoEvento,
                                       int32_t codiceZona, QString& zona, QString& settore) const {
    zona.clear();
    settore.clear();
    if (ServId < 1 || CodPeriferica < 1) return cifre(ServId, 2) + QStringLiteral("-") + cifre(CodPeriferica, 3);

    Passi p(QStringLiteral("errore getDescrPer"));
    const int16_t idx = liste_.GetIdxPeriferica(ServId, CodPeriferica);
    if (!liste_.ListaTotalePeriferiche.valido(idx)) return {};
    const Periferica& P = liste_.ListaTotalePeriferiche[idx];

    const QString pannello = P.Descrizione;
    // Filled before the split by event type, so remote-control events and flat-list panels keep
    // the sector text.
    if (numSettore >= 1 && numSettore <= NumSettori) settore = P.Settore[size_t(numSettore)].Descrizione;

    // Type 25 counts as a remote-control event only when the code is a valid output number;
    // otherwise it goes on to the zone look-up below. Types 24 and 26 end here even with no output
    // name.
    if (TipoEvento == 24 || TipoEvento == 26 || (TipoEvento == 25 && codiceZona >= 1 && codiceZona <= NumTelecomandi)) {
        if (codiceZona >= 1 && codiceZona <= NumTelecomandi) zona = P.Telecomando[size_t(codiceZona)].Descrizione;
        return pannello;
    }

    if (!IsTalvane(P.Tipo)) {
        if (codiceZona == 0) return pannello;
        if (codiceZona > P.NumSensori) {
            if (codiceZona >= Suoni::PrimoCodiceOriel9 && codiceZona <= Suoni::UltimoCodiceOriel9) {
                zona = suoni_.TestiEventiOriel9(int(codiceZona - Suoni::PrimoCodiceOriel9));
                if (zona.isEmpty()) zona = QStringLiteral("ORIEL9:") + QString::number(codiceZona);
            }
        } else if (P.Sensori.valido(codiceZona)) {
            zona = P.Sensori[codiceZona].Descrizione;
        } else {
            p.errore(ErroreIndice);
        }
        // Catches a sensor with an empty description as well as a code above NumSensori outside
        // the Oriel9 range, so a nonzero code still shows its number.
        if (zona.isEmpty()) zona = testi_.Testo(211) + QStringLiteral("  ") + QString::number(codiceZona);
        return pannello;
    }

    // Here the slot takes the place of the sector, so the text found from numSettore is dropped.
    settore.clear();
    // A code that does not fit 16 bits becomes 0; a plain cast could turn 65537 into 1 and name
    // the wrong zone.
    int16_t z = (codiceZona >= 0 && codiceZona <= std::numeric_limits<int16_t>::max()) ? int16_t(codiceZona) : int16_t(0);
    int16_t slot = 0, linea = 0, modulo = 0;
    ScomponiCodiceZona(z, slot, linea, modulo);
    if (slot <= 0) return pannello;
    if (slot > MaxSlot) {
        p.errore(ErroreIndice);
        return pannello;
    }
    const Slot& S = P.Slot[size_t(slot)];
    settore = S.Descrizione;
    switch (S.Tipo) {
    case SlotLineeDirette:
        if (z >= 1 && z <= NumSensoriDiretti) {
            zona = S.SensoriDiretti[size_t(z)].Descrizione;
            if (zona.isEmpty()) zona = QStringLiteral(" Linea ") + QString::number(z);
        }
        break;
    case SlotLinee:
        if (z >= 1) {
            // Only the last two digits number the sensor within its module: 312 gives 12.
            z = int16_t(z % 100);
            if (linea >= 1 && linea <= NumLineeSlot && modulo >= 1 && modulo <= NumModuliLinea) {
                const ModuloLinea& M = S.LineaSlot[size_t(linea)].ModuloLinea[size_t(modulo)];
                if (M.NumSensori >= z && M.Sensori.valido(z)) zona = M.Sensori[z].Descrizione;
            } else {
                p.errore(ErroreIndice);
            }
            if (zona.isEmpty())
                zona = (modulo == 2 ? QStringLiteral("Modulo") : QStringLiteral("Sensore")) + QStringLiteral(" ") +
                       QString::number(z);
        }
        break;
    case SlotSemplice:
        if (z >= 1) zona = QString::number(z);
        break;
    case SlotCanali:
        if (linea == 1 || linea == 2) {
            zona = S.Canale[size_t(linea)];
            if (zona.isEmpty()) zona = QStringLiteral("Canale ") + QString::number(linea);
        }
        break;
    default:
        break;
    }
    return pannello;
}

} // namespace korb
