/*
 * Finds zone records from a key, a group, a sub-group and a module, and moves the shown map from
 * one panel, slot or line to another. The place look-ups all go through zona(), which resolves
 * key, then panel, then zone, and stops at the first that is missing. SetMappaDaPeriferica runs
 * GetPrimaMappa for a default, then GetMappaZona, and hands over to SetMappaCorrente when the zone
 * has its own map. SetSensoreCliccato depends on the panel index, group and sub-group those calls
 * left in MappaCorrente.
 */
#include "views/ModelloMappa.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "events/StringaEvento.h"

#include <algorithm>

namespace korb {

namespace {
constexpr int32_t ErroreIndice = 9;
// Zone numbers of the auxiliary inputs. GetMappaZona subtracts 140 to index the panel's Ausiliario
// table, so 141 reads entry 1 and 145 reads entry 5.
constexpr int16_t PrimoAusiliario = 141, UltimoAusiliario = 145;
constexpr int16_t TipoIconaPredefinito = 1;
}

// Nothing is read from fonti here: ModuloViste passes itself while its own members are still being
// built, so its look-ups cannot be used yet.
ModelloMappa::ModelloMappa(const FontiMappe& fonti) : fonti_(fonti) { clearsensore(0, MappaCorrente.Sensore); }

// Null when the key's index is outside the table of panels on line. Callers ask again on each call
// and keep the index, not the pointer.
const Periferica* ModelloMappa::periferica(const Chiave& K) const {
    const TabellaUno<Periferica>& pol = fonti_.perOnLine();
    return pol.valido(K.IdxPerOnLine) ? &pol[K.IdxPerOnLine] : nullptr;
}

// The set of refused names is mutable so that the const look-ups can record a name here. Without
// it, every redraw that asks for the same bad name would log again.
bool ModelloMappa::nomeValido(const QString& file) const {
    if (NomeMappaValido(file)) return true;
    if (!rifiutate_.contains(file)) {
        rifiutate_.insert(file);
        RegErrore(0, 0, 0, QStringLiteral("error GetMappaZona : ") + file);
    }
    return false;
}

// The result may be partial: K or P can be set while S is null, so callers test S. A non-null S
// means that K and P are set too.
ModelloMappa::Zona ModelloMappa::zona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t z) const {
    Zona r;
    r.K = fonti_.chiave(chiave);
    if (!r.K) return r;
    r.P = periferica(*r.K);
    if (!r.P) return r;
    const Periferica& P = *r.P;
    if (gruppo == 0) {
        if (z >= 1 && z <= P.NumSensori && P.Sensori.valido(z)) r.S = &P.Sensori[z];
        return r;
    }
    if (gruppo < 1 || gruppo > MaxSlot) return r;
    const Slot& slot = P.Slot[size_t(gruppo)];
    if (sottoGruppo == 0) {
        if (z >= 1 && z <= NumSensoriDiretti) r.S = &slot.SensoriDiretti[size_t(z)];
        return r;
    }
    if (sottoGruppo < 1 || sottoGruppo > NumLineeSlot || modulo < 1 || modulo > NumModuliLinea) return r;
    const ModuloLinea& M = slot.LineaSlot[size_t(sottoGruppo)].ModuloLinea[size_t(modulo)];
    // The module has already been chosen by modulo, so just the last two digits name the device:
    // 105 and 5 both give device 5. 200 gives 0, which the range test below refuses.
    const int16_t d = int16_t(z % 100);
    if (d >= 1 && d <= M.NumSensori && M.Sensori.valido(d)) r.S = &M.Sensori[d];
    return r;
}

// Adds to zona() the rules on which zones may show a map. GetPosizioneZona and GetTipoIconaZona do
// not apply them, so a position or a type can come back for a zone whose file is empty here.
QString ModelloMappa::GetMappaZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t z,
                                   int16_t n) const {
    const Zona r = zona(chiave, gruppo, sottoGruppo, modulo, z);
    if (!r.S || n < 1 || n > NumMappeSensore) return {};
    const Sensore& S = *r.S;
    if (gruppo == 0) {
        const Periferica& P = *r.P;
        if (S.NTipo == -1) return {};
        // A sector key shows only the zones of its own sector.
        if (IsCentraleASettori(P.Tipo) && S.Settore != r.K->Settore) return {};
        const bool ausiliario = z >= PrimoAusiliario && z <= UltimoAusiliario;
        // Zone 143, for example, is kept only if Ausiliario[3].ComeZona is -1.
        if (ausiliario && P.Ausiliario[size_t(z - 140)].ComeZona != -1) return {};
        // Zones past 99 other than the auxiliary inputs exist only on kind 2.
        if (z > 99 && !ausiliario && P.Tipo != 2) return {};
    } else if (sottoGruppo != 0 && S.NTipo == -1) {
        // A slot line's device of type -1 has no map. Direct lines, with sub-group 0, are not
        // tested for the type.
        return {};
    }
    const QString& file = S.Mappe[size_t(n)].Mappa;
    // The empty test comes first so that a place without a map is not logged as a refused name.
    if (file.isEmpty() || !nomeValido(file)) return {};
    return file;
}

void ModelloMappa::GetPosizioneZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t z,
                                    int16_t n, float& left, float& top) const {
    // Set before the look-up, so each early return leaves both outputs defined.
    left = top = PosizioneNonImpostata;
    const Zona r = zona(chiave, gruppo, sottoGruppo, modulo, z);
    if (!r.S || n < 1 || n > NumMappeSensore) return;
    left = r.S->Mappe[size_t(n)].MappaLeft;
    top = r.S->Mappe[size_t(n)].MappaTop;
}

int16_t ModelloMappa::GetTipoIconaZona(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, int16_t modulo, int16_t z) const {
    const Zona r = zona(chiave, gruppo, sottoGruppo, modulo, z);
    return r.S ? r.S->NTipo : TipoIconaPredefinito;
}

// A failure does not undo anything: key, file and group stay as given and the title is left empty.
// A known key whose panel is not on line fails only for a group other than 0, because group 0
// takes its title from the key alone.
void ModelloMappa::SetMappaCorrente(int16_t chiave, int16_t gruppo, int16_t sottoGruppo, const QString& file) {
    DatiMappa& M = MappaCorrente;
    bool fallito = false;
    M.Chiave = chiave;
    M.File = file;
    M.Gruppo = gruppo;
    M.SottoGruppo = sottoGruppo;
    M.Titolo.clear();
    const Chiave* K = fonti_.chiave(chiave);
    const Periferica* P = K ? periferica(*K) : nullptr;
    M.Periferica = P ? K->IdxPerOnLine : int16_t(-1);
    if (!K) fallito = true;
    clearsensore(0, M.Sensore);
    if (gruppo != 0) {
        if (P && gruppo >= 1 && gruppo <= MaxSlot) M.Titolo = P->Slot[size_t(gruppo)].Descrizione;
        else fallito = true;
    } else if (K) {
        M.Titolo = K->Descrizione;
    }
    if (fallito) RegErrore(M.Chiave, 0, ErroreIndice, QStringLiteral("error SetMappaCorrente :") + file);
}

// Works on MappaCorrente.Chiave, so the key must be set before the call. It returns the file
// without storing it in MappaCorrente.File.
QString ModelloMappa::GetPrimaMappa() {
    DatiMappa& M = MappaCorrente;
    const Chiave* K = fonti_.chiave(M.Chiave);
    const Periferica* P = K ? periferica(*K) : nullptr;
    if (!P) return {};
    const auto primo = [&](const Sensore& S) {
        const QString& f = S.Mappe[1].Mappa;
        return !f.isEmpty() && nomeValido(f) ? f : QString();
    };
    if (IsTalvane(P->Tipo)) {
        // Slot 1 remains the group when no slot has a map. SottoGruppo is written only on a find,
        // so the caller clears it beforehand.
        M.Gruppo = 1;
        // The panel's own count is capped by the array size, so a larger NumSlot cannot lead past
        // the last slot.
        for (int s = 1; s <= std::min<int>(P->NumSlot, MaxSlot); ++s) {
            const Slot& slot = P->Slot[size_t(s)];
            if (slot.Tipo == SlotLineeDirette) {
                for (int d = 1; d <= NumSensoriDiretti; ++d)
                    if (const QString f = primo(slot.SensoriDiretti[size_t(d)]); !f.isEmpty()) {
                        M.Gruppo = int16_t(s);
                        M.SottoGruppo = 0;
                        return f;
                    }
            } else if (slot.Tipo == SlotLinee) {
                // The search goes line by line and, within a line, module 1 before module 2. The
                // module is not stored, since the map is identified by slot and line.
                for (int l = 1; l <= NumLineeSlot; ++l)
                    for (int m = 1; m <= NumModuliLinea; ++m) {
                        const ModuloLinea& mod = slot.LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                        for (int n = 1; n <= std::min<int>(mod.NumSensori, mod.Sensori.Num()); ++n)
                            if (const QString f = primo(mod.Sensori[n]); !f.isEmpty()) {
                                M.Gruppo = int16_t(s);
                                M.SottoGruppo = int16_t(l);
                                return f;
                            }
                    }
            }
        }
        return {};
    }
    const bool settori = IsCentraleASettori(P->Tipo) != 0;
    for (int n = 1; n <= std::min<int>(P->NumSensori, P->Sensori.Num()); ++n) {
        const Sensore& S = P->Sensori[n];
        // Skips zones of type -1 and, on a sector panel, those outside the key's sector, as
        // GetMappaZona does.
        if (S.NTipo == -1 || (settori && S.Settore != K->Settore)) continue;
        if (const QString f = primo(S); !f.isEmpty()) return f;
    }
    return {};
}

// Key, group and sub-group are set before GetPrimaMappa, which reads the first and may change the
// others. A zone code outside 0 to 32767 is turned into 0 instead of being narrowed: 70000 would
// otherwise wrap to 4464 and could pick another zone's map.
void ModelloMappa::SetMappaDaPeriferica(int16_t chiave, int32_t codiceZona) {
    DatiMappa& M = MappaCorrente;
    M.Chiave = chiave;
    M.Gruppo = 0;
    M.SottoGruppo = 0;
    const Chiave* K = fonti_.chiave(chiave);
    M.Periferica = K && periferica(*K) ? K->IdxPerOnLine : int16_t(-1);
    clearsensore(0, M.Sensore);
    M.File = GetPrimaMappa();
    M.Priorita = 0;
    M.Titolo = K ? K->Descrizione : QString();
    // With no first map the zone is not looked up, and the new key stays current with an empty
    // file.
    if (M.File.isEmpty()) return;
    // A code that no zone can carry keeps the first map, as zone 0 does.
    int16_t z = codiceZona >= 0 && codiceZona <= INT16_MAX ? int16_t(codiceZona) : int16_t(0);
    int16_t gruppo = 0, sottoGruppo = 0, modulo = 0;
    ScomponiCodiceZona(z, gruppo, sottoGruppo, modulo);
    const QString file = GetMappaZona(chiave, gruppo, sottoGruppo, modulo, z, 1);
    // Replaces file, group and title together, so a zone on a slot brings that slot's description.
    // Priorita stays at the 0 set above.
    if (!file.isEmpty()) SetMappaCorrente(chiave, gruppo, sottoGruppo, file);
}

void ModelloMappa::SetSensoreCliccato(int16_t id) {
    DatiMappa& M = MappaCorrente;
    // Cleared first, so each return below leaves the defaults and not the previously clicked zone.
    clearsensore(0, M.Sensore);
    if (M.Periferica == -1) return;
    const TabellaUno<Periferica>& pol = fonti_.perOnLine();
    // The index was stored when the map became current, so it is checked again against the table
    // as it is now.
    if (!pol.valido(M.Periferica)) return;
    const Periferica& P = pol[M.Periferica];
    const Sensore* S = nullptr;
    if (M.Gruppo != 0) {
        if (M.Gruppo < 1 || M.Gruppo > MaxSlot) return;
        const Slot& slot = P.Slot[size_t(M.Gruppo)];
        if (M.SottoGruppo != 0) {
            if (M.SottoGruppo < 1 || M.SottoGruppo > NumLineeSlot) return;
            // On a slot line, 7 is device 7 of module 1 and 107 is device 7 of module 2. 100 still
            // counts as module 1.
            const int m = id <= 100 ? 1 : 2;
            const int n = id <= 100 ? id : id - 100;
            const ModuloLinea& mod = slot.LineaSlot[size_t(M.SottoGruppo)].ModuloLinea[size_t(m)];
            if (n >= 1 && n <= mod.NumSensori && mod.Sensori.valido(n)) S = &mod.Sensori[n];
        } else if (id >= 1 && id <= NumSensoriDiretti) {
            S = &slot.SensoriDiretti[size_t(id)];
        }
    } else if (id >= 1 && id <= P.NumSensori && P.Sensori.valido(id)) {
        S = &P.Sensori[id];
    }
    // MappaCorrente holds a copy, so it does not point into the table of panels.
    if (S) copysensore(*S, M.Sensore);
}

} // namespace korb
