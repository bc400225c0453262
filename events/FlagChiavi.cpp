/*
 * Keeps the state flags of each key and turns their changes into event strings in CodaEventi and
 * into entries and exits of the panel classes. Most set and reset routines compare the flag first,
 * so a state repeated by the panel produces nothing new. Inserita, Guasto and Allarme are
 * summaries over groups of flags: a set routine raises them, and they fall when the matching
 * Nessun... check finds no cause left. Routines call one another to end states that exclude each
 * other, so the point at which a flag is cleared decides whether a nested call acts or returns.
 * Conditions of a whole panel are written to all its sector keys but queued as one string.
 */
#include "events/FlagChiavi.h"
#include "base/RegErrore.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"

namespace korb {

namespace {
// The value stored for a flag that is set, and the "yes" of the Nessun... checks. Tests only ask
// for non-zero.
constexpr int16_t Si = -1;
}

FlagChiavi::FlagChiavi(TabellaChiavi& chiavi, StatiChiavi& stati, CodaEventi& coda, NotificheEventi& notifiche,
                       ListeEventi& eventi)
    : chiavi_(chiavi), stati_(stati), coda_(coda), notifiche_(notifiche), eventi_(eventi) {}

// Null for a key without state; the set and reset routines test this first and then do nothing.
StatoChiave* FlagChiavi::K(int16_t k) { return stati_.stato(k); }
const StatoChiave* FlagChiavi::K(int16_t k) const { return stati_.stato(k); }

// Guards the arrays indexed by n for types 24, 27 and 28. A number outside 1..5 is logged and the
// caller leaves the state untouched.
bool FlagChiavi::numeroValido(int16_t n, const char* routine) const {
    if (n >= 1 && n <= 5) return true;
    RegErrore(0, 0, 9, QStringLiteral("error %1: number %2 is not 1..5").arg(QLatin1String(routine)).arg(n));
    return false;
}

// The key itself, or every sector key of its panel when it is a sector panel.
template <class F> void FlagChiavi::perSettori(int16_t k, F&& f) {
    const Chiave* c = K(k) ? chiavi_.chiave(k) : nullptr;
    if (!c) return;
    if (!chiavi_.IsKeyASettori(k)) {
        f(k);
        return;
    }
    // Sectors without a key give no positive number and are passed over: a panel with keys only on
    // sectors 1 and 3 runs f twice.
    const int16_t pol = c->IdxPerOnLine;
    for (int16_t s = 1; s <= 8; ++s)
        if (const int16_t ks = chiavi_.GetKeyDaPOL(pol, s); ks > 0) f(ks);
}

// ---- emitters ------------------------------------------------------------------------------

void FlagChiavi::NuovoEvento(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona, int16_t settore) {
    // The last argument is not always a sector: SetEvento24 passes its number 1..5 there.
    coda_.NuovoEvento(ora, chiave, tipo, zona, settore);
}
void FlagChiavi::AggiornaEvento(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona, int16_t settore) {
    coda_.AggiornaEvento(ora, chiave, tipo, zona, settore);
}
// Zone and auxiliary number both 0 tell dispatch to drop all rows of this type for the key,
// whatever their zone.
void FlagChiavi::RipristinoEvento(int16_t chiave, int16_t tipo) { coda_.RipristinoEvento(chiave, tipo, 0, 0); }
void FlagChiavi::RipristinoEventoZona(int16_t chiave, int16_t tipo, int32_t zona) {
    // The zone goes out twice when it fits the two-digit auxiliary field: zone 7 is sent as 7 and
    // 7, zone 142 as 142 and 0. Types 24..26 depend on the second number, since dispatch removes
    // their rows by it.
    coda_.RipristinoEvento(chiave, tipo, zona, zona >= 1 && zona <= 99 ? int(zona) : 0);
}
// Type 0 with no zone makes dispatch remove all the key's rows.
void FlagChiavi::RipristinoLinea(int16_t chiave) { coda_.RipristinoEvento(chiave, 0, 0, 0); }

// ---- fan-out -------------------------------------------------------------------------------

void FlagChiavi::ImpostaFlagSettori(QByteArrayView ora, int16_t k, int16_t tipo) {
    // Each sector key gets its own flag and class entry; the "N" string is left to the caller,
    // which queues it once for the panel.
    perSettori(k, [&](int16_t ks) { ImpostaFlagTipo(ora, ks, tipo); });
}
void FlagChiavi::AzzeraFlagSettori(int16_t k, int16_t tipo) {
    perSettori(k, [&](int16_t ks) { AzzeraFlagTipo(ks, tipo); });
}
void FlagChiavi::IncrRipetutiSettori(int16_t k, int16_t tipo) {
    perSettori(k, [&](int16_t ks) { IncrRipetuti(ks, tipo); });
}

// Sets flags and summaries but queues no "N" for the type itself. Type 17 is the exception in its
// effects, as entering it queues restores for the states it ends.
void FlagChiavi::ImpostaFlagTipo(QByteArrayView, int16_t k, int16_t tipo) {
    StatoChiave* c = K(k);
    if (!c) return;
    switch (tipo) {
    case 9: SetGuasto(k); c->Evento9 = Si; break;
    case 15: SetGuasto(k); c->Evento15 = Si; break;
    case 17: EntraInProgrammazione(k); break;
    case 18: SetGuasto(k); c->Evento18 = Si; break;
    case 19: SetAllarme(k); c->Evento19 = Si; c->MemoriaAllarme = Si; break;
    case 21: SetGuasto(k); c->Evento21 = Si; break;
    case 22: SetAllarme(k); c->Evento22 = Si; break;
    case 23: SetAllarme(k); c->Evento23 = Si; break;
    case 42:
        // 17 and 42 share one class, so the key enters it with the first of the two and leaves it
        // when both are off. With 17 already set, 42 changes only its own flag.
        if (!c->Evento42 && !c->Evento17) notifiche_.Entra(k, ClasseStato::Programmazione);
        c->Evento42 = Si;
        break;
    // The five types share one flag, so which of them was raised is not kept.
    case 51: case 52: case 53: case 54: case 55: SetGuasto(k); c->GuastoPAD = Si; break;
    default: break;
    }
}

// Ends the states that cannot go on during type 17. Panel-wide ones such as 21, 18 and 9 are
// cleared on all sectors by the first sector key handled, so the next sector finds them at 0 and
// queues no second restore.
void FlagChiavi::EntraInProgrammazione(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Evento17) return;
    if (!c->Evento42) notifiche_.Entra(k, ClasseStato::Programmazione);
    c->Evento17 = Si;
    ResetEvento1(k);
    ResetEvento21(k);
    RipristinaEsitiChiamata(k);
    // 3 is ended before 2 because ResetEvento2 refuses while Evento3 is set. ResetEvento3 ends 2
    // as well; the next call serves a key that has 2 without 3.
    ResetEvento3(k);
    ResetEvento2(k);
    ResetInserita(k);
    ResetEvento20(k);
    ResetEvento18(k);
    ResetEvento9(k);
    // ResetGuasto ends only 15 and 11 by itself, so 18 and 9 have to be gone before it for the
    // summary to fall. ResetAllarme likewise leaves the alarm standing while 19, 22, 23 or 28 is
    // set.
    ResetGuasto(k);
    ResetAllarme(k);
    ResetEvento10(k);
    ResetEvento8(k);
}

// Counterpart of ImpostaFlagTipo: clears the flag and its repetition count, while the "R" string
// is queued by the caller.
void FlagChiavi::AzzeraFlagTipo(int16_t k, int16_t tipo) {
    StatoChiave* c = K(k);
    if (!c) return;
    switch (tipo) {
    case 9: c->Evento9 = 0; c->Ripetuti9 = 0; break;
    case 15: c->Evento15 = 0; break;
    case 17:
        if (c->Evento17) {
            c->Evento17 = 0;
            if (!c->Evento42) notifiche_.Esce(k, ClasseStato::Programmazione);
        }
        c->Ripetuti17 = 0;
        break;
    case 18: c->Evento18 = 0; c->Ripetuti18 = 0; break;
    case 19: c->Evento19 = 0; break;
    case 21: c->Evento21 = 0; break;
    case 22: c->Evento22 = 0; break;
    case 23: c->Evento23 = 0; break;
    case 42:
        if (c->Evento42) {
            c->Evento42 = 0;
            if (!c->Evento17) notifiche_.Esce(k, ClasseStato::Programmazione);
        }
        break;
    case 51: case 52: case 53: case 54: case 55: c->GuastoPAD = 0; break;
    default: break;
    }
    // The check before the call matters, because ResetGuasto also ends 15 and 11. With 9 and 11
    // both set, clearing 9 finds 11 still there and leaves it listed; without the check its row
    // would be closed too. The alarm line protects 12 and 14 in the same way.
    if (c->Guasto && NessunGuasto(k)) ResetGuasto(k);
    if (c->Allarme && NessunAllarme(k)) ResetAllarme(k);
}

void FlagChiavi::IncrRipetuti(int16_t k, int16_t tipo) {
    StatoChiave* c = K(k);
    if (!c) return;
    switch (tipo) {
    case 18: ++c->Ripetuti18; break;
    case 9: ++c->Ripetuti9; break;
    case 3: ++c->Ripetuti3; break;
    case 17: ++c->Ripetuti17; break;
    default: break;
    }
}

// ---- set routines --------------------------------------------------------------------------

void FlagChiavi::SetEvento1(QByteArrayView ora, int16_t k) {
    // "N" 1 is queued before the restores of what it replaces: the armed state, 11, 12, 14, and 3
    // together with 2. On a key already in this state nothing is repeated.
    StatoChiave* c = K(k);
    if (!c || c->Evento1) return;
    notifiche_.Entra(k, ClasseStato::Pronta);
    c->Evento1 = Si;
    NuovoEvento(ora, k, 1, 0, 0);
    ResetInserita(k);
    ResetEvento11(k);
    ResetAllarme(k);
    ResetEvento3(k);
}

void FlagChiavi::SetEvento2(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Evento2) return;
    notifiche_.Entra(k, ClasseStato::NonPronta);
    c->Evento2 = Si;
    NuovoEvento(ora, k, 2, 0, 0);
    ResetEvento1(k);
    // Closes 15 and 11 even though other faults may remain; with 9 still set, the key stays in the
    // Guasto class.
    ResetGuasto(k);
    ResetAllarme(k);
}

// No test on Evento3, since each zone needs its own string; holding back repeats of the same zone
// is left to the duplicate filter.
void FlagChiavi::SetEvento3(QByteArrayView ora, int16_t k, int32_t zona) {
    StatoChiave* c = K(k);
    if (!c) return;
    c->Evento3 = Si;
    NuovoEvento(ora, k, 3, zona, 0);
    // Type 2 goes along with the first zone. It is raised here and not through SetEvento2, so 1,
    // the faults and the alarms are left as they are.
    if (!c->Evento2) {
        notifiche_.Entra(k, ClasseStato::NonPronta);
        NuovoEvento(ora, k, 2, 0, 0);
        c->Evento2 = Si;
    }
}

// The flag is passed as a member pointer, so types 4 to 7 share one path. SetInserita runs first,
// which puts the restores of 1, 3 and 20 ahead of the new string in the queue.
void FlagChiavi::Armamento(QByteArrayView ora, int16_t k, int16_t tipo, int16_t StatoChiave::*flag) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (!(c->*flag)) {
        SetInserita(k);
        NuovoEvento(ora, k, tipo, 0, 0);
        c->*flag = Si;
    }
    // Outside the test on purpose: a repeated report of a state already set still has to reach
    // FineAttesa.
    stati_.FineAttesa(k, tipo);
}
void FlagChiavi::SetEvento4(QByteArrayView ora, int16_t k) { Armamento(ora, k, 4, &StatoChiave::Evento4); }
void FlagChiavi::SetEvento5(QByteArrayView ora, int16_t k) { Armamento(ora, k, 5, &StatoChiave::Evento5); }
void FlagChiavi::SetEvento6(QByteArrayView ora, int16_t k) { Armamento(ora, k, 6, &StatoChiave::Evento6); }
void FlagChiavi::SetEvento7(QByteArrayView ora, int16_t k) { Armamento(ora, k, 7, &StatoChiave::Evento7); }

void FlagChiavi::SetEvento8(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Evento8) return;
    NuovoEvento(ora, k, 8, 0, 0);
    c->Evento8 = Si;
}

// Panel-level conditions: one string for the key that received the event, the flag on every
// sector key.
void FlagChiavi::ConFanOut(QByteArrayView ora, int16_t k, int16_t tipo, int16_t StatoChiave::*flag) {
    // Testing this key alone is enough, because the flag is set on all sectors. With keys 10 and
    // 11 on one panel, 9 on key 10 queues one string and marks both; 9 on key 11 then returns
    // here.
    StatoChiave* c = K(k);
    if (!c || c->*flag) return;
    // Queued before the fan-out, so that for 17 the new event precedes the restores the fan-out
    // produces.
    NuovoEvento(ora, k, tipo, 0, 0);
    ImpostaFlagSettori(ora, k, tipo);
}
void FlagChiavi::SetEvento9(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 9, &StatoChiave::Evento9); }
void FlagChiavi::SetEvento15(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 15, &StatoChiave::Evento15); }
void FlagChiavi::SetEvento17(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 17, &StatoChiave::Evento17); }
void FlagChiavi::SetEvento18(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 18, &StatoChiave::Evento18); }
void FlagChiavi::SetEvento19(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 19, &StatoChiave::Evento19); }
void FlagChiavi::SetEvento21(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 21, &StatoChiave::Evento21); }
void FlagChiavi::SetEvento22(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 22, &StatoChiave::Evento22); }
void FlagChiavi::SetEvento23(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 23, &StatoChiave::Evento23); }
void FlagChiavi::SetEvento42(QByteArrayView ora, int16_t k) { ConFanOut(ora, k, 42, &StatoChiave::Evento42); }

void FlagChiavi::SetEvento10(QByteArrayView ora, int16_t k, int32_t zona) {
    StatoChiave* c = K(k);
    if (!c) return;
    // The first call is announced even with zone 0; later ones need a zone. Zone 5, then 0, then 6
    // gives two strings, for 5 and 6.
    if (!c->Evento10) {
        notifiche_.Entra(k, ClasseStato::Esclusione);
        c->Evento10 = Si;
        NuovoEvento(ora, k, 10, zona, 0);
    } else if (zona != 0) {
        NuovoEvento(ora, k, 10, zona, 0);
    }
    // An excluded zone stops being listed under 3. Only its row is ended: Evento3 stays set for
    // the key.
    if (zona != 0) RipristinoEventoZona(k, 3, zona);
}

// The summary is raised once, but the string is queued on each call, one per zone.
void FlagChiavi::SetEvento11(QByteArrayView ora, int16_t k, int32_t zona) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (!c->Evento11) {
        SetGuasto(k);
        c->Evento11 = Si;
    }
    NuovoEvento(ora, k, 11, zona, 0);
}

// The summary and the flag belong to the first zone, the string to each zone. MemoriaAllarme is
// set with the flag and lasts until 13 arrives or ResetMemoriaAllarme runs.
void FlagChiavi::SetEvento12(QByteArrayView ora, int16_t k, int32_t zona) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (!c->Evento12) {
        SetAllarme(k);
        c->Evento12 = Si;
        c->MemoriaAllarme = Si;
    }
    NuovoEvento(ora, k, 12, zona, 0);
}

// Queued on each call, with no test on the flag. The flag stays set until ResetMemoriaAllarme ends
// 13 and 16 together.
void FlagChiavi::SetEvento13(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c) return;
    NuovoEvento(ora, k, 13, 0, 0);
    c->Evento13 = Si;
    c->MemoriaAllarme = 0;
}

void FlagChiavi::SetEvento14(QByteArrayView ora, int16_t k, int32_t zona) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (!c->Evento14) {
        SetAllarme(k);
        c->Evento14 = Si;
        c->MemoriaAllarme = Si;
    }
    NuovoEvento(ora, k, 14, zona, 0);
}

void FlagChiavi::SetEvento16(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c) return;
    NuovoEvento(ora, k, 16, 0, 0);
    c->Evento16 = Si;
}

void FlagChiavi::SetEvento20(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (!c->Evento20) {
        NuovoEvento(ora, k, 20, 0, 0);
        c->Evento20 = Si;
    }
    // As in Armamento, reached on repeated reports too.
    stati_.FineAttesa(k, 20);
}

void FlagChiavi::SetEvento24(QByteArrayView ora, int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "SetEvento24") || c->Evento24[size_t(n)]) return;
    // The number travels in the auxiliary field with zone 0. The string is queued once, while the
    // flag is set on every sector key of the panel.
    NuovoEvento(ora, k, 24, 0, n);
    perSettori(k, [&](int16_t ks) { K(ks)->Evento24[size_t(n)] = Si; });
}

void FlagChiavi::SetEvento27(QByteArrayView ora, int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "SetEvento27") || c->Ausiliario27[size_t(n)]) return;
    c->Ausiliario27[size_t(n)] = Si;
    // Numbers 1..5 become zone codes 141..145, so n 2 is listed as zone 142. ResetEvento27 must
    // build the same code to find the row.
    NuovoEvento(ora, k, 27, 140 + n, 0);
}

// Unlike 27, this type counts as an alarm of the key, so SetAllarme runs before the flag is set.
// It leaves MemoriaAllarme alone.
void FlagChiavi::SetEvento28(QByteArrayView ora, int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "SetEvento28") || c->Ausiliario28[size_t(n)]) return;
    SetAllarme(k);
    c->Ausiliario28[size_t(n)] = Si;
    NuovoEvento(ora, k, 28, 140 + n, 0);
}

void FlagChiavi::SetEvento39(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Evento39) return;
    c->Evento39 = Si;
    NuovoEvento(ora, k, 39, 0, 0);
}

void FlagChiavi::SetEvento40(QByteArrayView ora, int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Evento40) return;
    c->Evento40 = Si;
    NuovoEvento(ora, k, 40, 0, 0);
}

// Keeps no flag of its own: its lasting effect is to end the exclusion of that zone. Zone 0 is
// ignored.
void FlagChiavi::SetEvento50(QByteArrayView ora, int16_t k, int32_t zona) {
    if (!K(k) || zona == 0) return;
    NuovoEvento(ora, k, 50, zona, 0);
    RipristinoEventoZona(k, 10, zona);
    // The lists still hold this zone's own exclusion (its restore is only queued): the
    // exclusion of the key ends when no other zone of it is listed as excluded.
    if (!eventi_.EventoInListe(k, 10, zona)) ResetEvento10(k);
}

void FlagChiavi::SetEsitoChiamata(QByteArrayView ora, int16_t k, int16_t tipo) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (tipo < 51 || tipo > 55) {
        RegErrore(0, 0, 9, QStringLiteral("error SetEsitoChiamata: type %1 is not 51..55").arg(tipo));
        return;
    }
    // One outcome at a time: after 53, a report of 51 is dropped until RipristinaEsitiChiamata
    // clears the shared flag.
    if (c->GuastoPAD) return;
    NuovoEvento(ora, k, tipo, 0, 0);
    // 51 stands for all five types here, as they share one case in ImpostaFlagTipo.
    ImpostaFlagSettori(ora, k, 51);
}

// ---- restore routines ----------------------------------------------------------------------

void FlagChiavi::ResetEvento1(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento1) return;
    RipristinoEvento(k, 1);
    notifiche_.Esce(k, ClasseStato::Pronta);
    c->Evento1 = 0;
}

// Does nothing while 3 is set, because a key with such a zone must keep 2.
void FlagChiavi::ResetEvento2(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento2 || c->Evento3) return;
    RipristinoEvento(k, 2);
    notifiche_.Esce(k, ClasseStato::NonPronta);
    c->Evento2 = 0;
}

void FlagChiavi::ResetEvento3(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento3) return;
    // Cleared before ResetEvento2 is called, which would otherwise refuse. The restore carries no
    // zone, so the rows of all the key's zones under 3 end together.
    c->Evento3 = 0;
    RipristinoEvento(k, 3);
    ResetEvento2(k);
}

void FlagChiavi::Disarmo(int16_t k, int16_t tipo, int16_t StatoChiave::*flag) {
    StatoChiave* c = K(k);
    if (!c || !(c->*flag)) return;
    c->*flag = 0;
    RipristinoEvento(k, tipo);
    // Several of 4 to 7 can be set at once. With 4 and 6 set, ending 4 keeps Inserita; ending 6
    // then drops it.
    if (c->Inserita && NessunaInserita(k)) ResetInserita(k);
}
void FlagChiavi::ResetEvento4(int16_t k) { Disarmo(k, 4, &StatoChiave::Evento4); }
void FlagChiavi::ResetEvento5(int16_t k) { Disarmo(k, 5, &StatoChiave::Evento5); }
void FlagChiavi::ResetEvento6(int16_t k) { Disarmo(k, 6, &StatoChiave::Evento6); }
void FlagChiavi::ResetEvento7(int16_t k) { Disarmo(k, 7, &StatoChiave::Evento7); }

void FlagChiavi::ResetEvento8(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento8) return;
    c->Evento8 = 0;
    RipristinoEvento(k, 8);
}

// One restore is queued under the key asked for and the flag is cleared on all sectors, so the
// same call for another sector of the panel finds nothing to do.
void FlagChiavi::RipristinoFanOut(int16_t k, int16_t tipo, int16_t StatoChiave::*flag) {
    StatoChiave* c = K(k);
    if (!c || !(c->*flag)) return;
    RipristinoEvento(k, tipo);
    AzzeraFlagSettori(k, tipo);
}
void FlagChiavi::ResetEvento9(int16_t k) { RipristinoFanOut(k, 9, &StatoChiave::Evento9); }
void FlagChiavi::ResetEvento15(int16_t k) { RipristinoFanOut(k, 15, &StatoChiave::Evento15); }
void FlagChiavi::ResetEvento17(int16_t k) { RipristinoFanOut(k, 17, &StatoChiave::Evento17); }
void FlagChiavi::ResetEvento18(int16_t k) { RipristinoFanOut(k, 18, &StatoChiave::Evento18); }
void FlagChiavi::ResetEvento19(int16_t k) { RipristinoFanOut(k, 19, &StatoChiave::Evento19); }
void FlagChiavi::ResetEvento21(int16_t k) { RipristinoFanOut(k, 21, &StatoChiave::Evento21); }
void FlagChiavi::ResetEvento22(int16_t k) { RipristinoFanOut(k, 22, &StatoChiave::Evento22); }
void FlagChiavi::ResetEvento23(int16_t k) { RipristinoFanOut(k, 23, &StatoChiave::Evento23); }
void FlagChiavi::ResetEvento42(int16_t k) { RipristinoFanOut(k, 42, &StatoChiave::Evento42); }

// Ends the exclusion for the whole key: the restore has no zone and so removes the rows of all its
// excluded zones. The pending state request and the restore counter start again from 0.
void FlagChiavi::ResetEvento10(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento10) return;
    c->RichiestaStato = 0;
    c->Evento10 = 0;
    notifiche_.Esce(k, ClasseStato::Esclusione);
    RipristinoEvento(k, 10);
    c->ContaRipristino10 = 0;
}

void FlagChiavi::ResetEvento11(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento11) return;
    c->Evento11 = 0;
    RipristinoEvento(k, 11);
    // Guasto falls here only if 11 was the last cause; with 9 or 18 still set it stays.
    if (c->Guasto && NessunGuasto(k)) ResetGuasto(k);
}

void FlagChiavi::ResetEvento12(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento12) return;
    c->Evento12 = 0;
    RipristinoEvento(k, 12);
    if (c->Allarme && NessunAllarme(k)) ResetAllarme(k);
}

void FlagChiavi::ResetEvento14(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento14) return;
    c->Evento14 = 0;
    RipristinoEvento(k, 14);
    if (c->Allarme && NessunAllarme(k)) ResetAllarme(k);
    // Ends 13 and 16 even when another alarm, such as 12, is still set. ResetEvento12 does so only
    // through ResetAllarme, once no alarm remains.
    ResetMemoriaAllarme(k);
}

void FlagChiavi::ResetEvento20(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento20) return;
    c->Evento20 = 0;
    RipristinoEvento(k, 20);
}

void FlagChiavi::ResetEvento24(int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "ResetEvento24") || !c->Evento24[size_t(n)]) return;
    // n is sent as the zone and repeated as the auxiliary number, the one dispatch uses to find
    // rows of type 24.
    RipristinoEventoZona(k, 24, n);
    perSettori(k, [&](int16_t ks) { K(ks)->Evento24[size_t(n)] = 0; });
}

void FlagChiavi::ResetEvento27(int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "ResetEvento27") || !c->Ausiliario27[size_t(n)]) return;
    c->Ausiliario27[size_t(n)] = 0;
    RipristinoEventoZona(k, 27, 140 + n);
}

void FlagChiavi::ResetEvento28(int16_t k, int16_t n) {
    StatoChiave* c = K(k);
    if (!c || !numeroValido(n, "ResetEvento28") || !c->Ausiliario28[size_t(n)]) return;
    c->Ausiliario28[size_t(n)] = 0;
    RipristinoEventoZona(k, 28, 140 + n);
    // All five numbers count: with 1 and 4 set, ending 1 leaves Allarme in place.
    if (c->Allarme && NessunAllarme(k)) ResetAllarme(k);
}

void FlagChiavi::ResetEvento39(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento39) return;
    c->Evento39 = 0;
    RipristinoEvento(k, 39);
    // 39 is one of the causes NessunGuasto looks at, so its end may be what lets the summary fall.
    if (c->Guasto && NessunGuasto(k)) ResetGuasto(k);
}

void FlagChiavi::ResetEvento40(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Evento40) return;
    c->Evento40 = 0;
    RipristinoEvento(k, 40);
    if (c->Guasto && NessunGuasto(k)) ResetGuasto(k);
}

void FlagChiavi::RipristinaEsitiChiamata(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->GuastoPAD) return;
    // GuastoPAD does not tell which of the five was raised, so a restore is queued for each; those
    // without a listed row remove nothing.
    for (int16_t t = 51; t <= 55; ++t) RipristinoEvento(k, t);
    AzzeraFlagSettori(k, 51);
}

// ---- summaries -----------------------------------------------------------------------------

void FlagChiavi::SetInserita(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Inserita) return;
    notifiche_.Entra(k, ClasseStato::Inserita);
    c->Inserita = Si;
    ResetEvento1(k);
    ResetEvento3(k);
    ResetEvento20(k);
}

// Changes the class and the summary only; the string and the flag of the actual cause are up to
// the caller.
void FlagChiavi::SetAllarme(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Allarme) return;
    notifiche_.Entra(k, ClasseStato::Allarme);
    c->Allarme = Si;
}

void FlagChiavi::SetGuasto(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || c->Guasto) return;
    notifiche_.Entra(k, ClasseStato::Guasto);
    c->Guasto = Si;
}

void FlagChiavi::ResetInserita(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Inserita) return;
    notifiche_.Esce(k, ClasseStato::Inserita);
    // Cleared before 4 to 7 are ended: Disarmo calls back here while Inserita is set, and this 0
    // stops it from coming round again.
    c->Inserita = 0;
    if (!NessunaInserita(k)) {
        ResetEvento4(k);
        ResetEvento5(k);
        ResetEvento6(k);
        ResetEvento7(k);
    }
}

// Ends 15 and 11 at once, but 9, 18, 39, 40 and the call outcomes have restores of their own.
// While one of those is set, the key stays in the Guasto class.
void FlagChiavi::ResetGuasto(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Guasto) return;
    ResetEvento15(k);
    ResetEvento11(k);
    if (NessunGuasto(k)) {
        notifiche_.Esce(k, ClasseStato::Guasto);
        c->Guasto = 0;
    }
}

// Ends 14 and 12 whether or not the panel reported their restore. 19, 22, 23 and 28 are not
// touched and keep the summary up, yet 13, 16 and the alarm memory are cleared in both cases.
void FlagChiavi::ResetAllarme(int16_t k) {
    StatoChiave* c = K(k);
    if (!c || !c->Allarme) return;
    ResetEvento14(k);
    ResetEvento12(k);
    if (NessunAllarme(k)) {
        notifiche_.Esce(k, ClasseStato::Allarme);
        c->Allarme = 0;
    }
    ResetMemoriaAllarme(k);
}

// Each restore is queued only if its flag is set, so repeated calls add no strings.
void FlagChiavi::ResetMemoriaAllarme(int16_t k) {
    StatoChiave* c = K(k);
    if (!c) return;
    if (c->Evento13) {
        c->Evento13 = 0;
        RipristinoEvento(k, 13);
    }
    if (c->Evento16) {
        c->Evento16 = 0;
        RipristinoEvento(k, 16);
    }
    c->MemoriaAllarme = 0;
}

// An unknown key answers 0, as if something were still set, so that callers do not drop a summary
// on it. The two checks below do the same.
int16_t FlagChiavi::NessunaInserita(int16_t k) const {
    const StatoChiave* c = K(k);
    if (!c) return 0;
    return (c->Evento4 || c->Evento5 || c->Evento6 || c->Evento7) ? 0 : Si;
}

int16_t FlagChiavi::NessunGuasto(int16_t k) const {
    const StatoChiave* c = K(k);
    if (!c) return 0;
    return (c->Evento11 || c->Evento18 || c->Evento15 || c->Evento9 || c->Evento40 || c->Evento39 || c->GuastoPAD) ? 0 : Si;
}

int16_t FlagChiavi::NessunAllarme(int16_t k) const {
    const StatoChiave* c = K(k);
    if (!c) return 0;
    bool aux = false;
    // Numbers run from 1 to 5, as numeroValido admits them; element 0 is not read.
    for (int n = 1; n <= 5; ++n) aux = aux || c->Ausiliario28[size_t(n)];
    return (c->Evento12 || c->Evento14 || c->Evento19 || c->Evento22 || c->Evento23 || aux) ? 0 : Si;
}

// ---- resets --------------------------------------------------------------------------------

void FlagChiavi::ResetStati() {
    Passi p(QStringLiteral("error ResetStati"));
    p.passo([&] { emit notifiche_.statiAzzerati(); });
    // Comes before the reset of the keys, so that the loop there runs over the key count as it
    // stands after loading.
    p.passo([&] { chiavi_.LoadSchede(); });
    p.passo([&] { ResetTutteChiavi(); });
}

// Each key is its own step, so one that fails does not stop the others. The lists are emptied
// directly, without restore strings: reset routines stay silent for a flag at 0, so a row left
// here could remain listed.
void FlagChiavi::ResetTutteChiavi() {
    Passi p(QStringLiteral("error ResetTutteChiavi"));
    for (int16_t k = 1; k <= chiavi_.NumChiavi(); ++k) p.passo([&] { chiavi_.ResetStatoKey(k); });
    p.passo([&] { emit notifiche_.chiaviAzzerate(); });
    p.passo([&] { eventi_.Svuota(); });
}

} // namespace korb
