/*
 * Brings one panel's records and keys in memory into line with a fresh read of its file. The order
 * matters: on-line record, total list, sector keys, then the views derived from the keys. Each
 * step runs through Passi, and the first that fails ends the work, leaving the earlier steps done.
 */
#include "events/RicaricaPeriferica.h"

#include "base/RegErrore.h"
#include "events/Ricezione.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/Periferica.h"

namespace korb {

void RicaricaPeriferica::Ricarica(int16_t k, int16_t ServId, int16_t Cod) {
    const Chiave* K = k == -1 ? nullptr : c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    if (!K || K->IdxPerOnLine <= 0 || !c_.liste.ListaPerOnLine.valido(K->IdxPerOnLine)) return;
    const int16_t idx = K->IdxPerOnLine;

    // The fresh record; a panel its file does not give back is left as it is, rather than
    // replaced by defaults that would take its keys away.
    Periferica P;
    if (!c_.database.LoadPeriferica(ServId, Cod, P)) {
        RegErrore(0, 0, 9, QStringLiteral("RicaricaPeriferica: panel %1-%2 could not be read again, nothing changed")
                               .arg(ServId)
                               .arg(Cod));
        return;
    }

    Passi p(QStringLiteral("RicaricaPeriferica"));
    Periferica& online = c_.liste.ListaPerOnLine[idx];
    // The line and station come from the on-line record and must be taken before CopyPeriferica
    // overwrites it, or the panel would lose its binding.
    P.IdxSeriale = online.IdxSeriale;
    P.IdxSchedino = online.IdxSchedino;
    if (!p.passo([&] { CopyPeriferica(P, online); })) return;
    if (!p.passo([&] {
            // 0 for a panel the total list already holds, -1 for one it does not.
            c_.liste.UpdateListaTotalePeriferiche(P, c_.liste.EsistePeriferica(P.ServId, P.CodPeriferica) ? int16_t(0)
                                                                                                         : int16_t(-1));
        }))
        return;

    const int16_t linea = P.IdxSeriale, schedino = P.IdxSchedino;
    for (int16_t i = 0; i <= MaxSubunit; ++i) {
        // Attivo is -1 for an active sector. On a panel without sectors, sector 2 loses its key
        // even if marked active, while sector 0 keeps its key as long as it is active.
        const bool via = P.Settore[size_t(i)].Attivo != -1 || (i > 0 && !IsCentraleASettori(P.Tipo));
        if (!p.passo([&] {
                if (via)
                    c_.chiavi.DelKey(linea, schedino, i);
                else
                    c_.chiavi.UpdateKey(i, P);
            }))
            return;
    }

    // Refilled only after the key loop, so the list and icons show the updated keys.
    if (c_.ricezione) {
        if (!p.passo([&] { c_.ricezione->LoadListaPerifericheFiltro(c_.ricezione->FiltroPeriferiche()); })) return;
        if (!p.passo([&] { c_.ricezione->SetStatoIconeRicezione(); })) return;
    }
    p.passo([&] { c_.chiavi.AggiornaMappeERegole(); });
}

} // namespace korb
