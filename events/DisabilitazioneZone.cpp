#include "events/DisabilitazioneZone.h"

#include "events/FiltroListe.h"
#include "events/FlagChiavi.h"
#include "events/NotificheEventi.h"
#include "events/RegistroEventi.h"
#include "events/StatiChiavi.h"
#include "platform/Orologio.h"

namespace korb {

bool DisabilitazioneZone::DisabilitaZona(int16_t k, int32_t zona) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    if (!C) return false;
    const QByteArray ora = c_.orologio.testoAdesso();
    // 0 for a zone already disabled, zone 0 or 146 and above, or a walk test on the key.
    if (c_.filtro.FiltroDuplicati(ora, k, 32, zona) == 0) return false;
    if (C->NumDisabilitate == 0) c_.notifiche.Entra(k, ClasseStato::ZoneDisabilitate);
    ++C->NumDisabilitate;
    c_.flag.NuovoEvento(ora, k, 32, zona, 0);
    c_.registro.RegEvento(ora, k, 32, zona);
    return true;
}

bool DisabilitazioneZone::RiabilitaZona(int16_t k, int32_t zona) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    if (!C) return false;
    // Only what is disabled is enabled again: with nothing disabled nothing is emitted or
    // archived, and a walk test on the key changes nothing of it.
    const bool disabilitata = zona == 0 ? C->NumDisabilitate > 0
                                        : zona > 0 && zona < 146 && c_.filtro.Elencati(k, 32, zona) > 0;
    if (!disabilitata) return false;
    const QByteArray ora = c_.orologio.testoAdesso();
    RipristinoDisabilitazione(k, zona);
    c_.flag.NuovoEvento(ora, k, 33, zona, 0);
    c_.registro.RegEvento(ora, k, 33, zona);
    return true;
}

void DisabilitazioneZone::RipristinoDisabilitazione(int16_t k, int32_t zona) {
    StatoChiave* C = c_.stati.esiste(k) ? c_.stati.stato(k) : nullptr;
    if (!C || C->NumDisabilitate <= 0) return;
    if (zona != 0) {
        c_.flag.RipristinoEventoZona(k, 32, zona);
        --C->NumDisabilitate;
    } else {
        c_.flag.RipristinoEvento(k, 32);
        C->NumDisabilitate = 0;
    }
    if (C->NumDisabilitate == 0) c_.notifiche.Esce(k, ClasseStato::ZoneDisabilitate);
}

} // namespace korb
