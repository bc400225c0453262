/*
 * Builds the list of maps an operator can pick from and feeds it to a Qt list model. A rebuild
 * empties the list, adds the server maps, then walks the sensors of each on-line panel down to
 * AddMappeSensore, which drops bad names, repeats and maps without a key. The listener is told
 * once the list is complete. The model works on its own copy of the entries, so a rebuild reaches
 * the screen after LoadListaMappe has run again.
 */
#include "views/ElencoMappe.h"

#include "base/RegErrore.h"
#include "base/Routine.h"

namespace korb {

// Two dots in a row are refused wherever they stand, so "piano..1.bmp" fails too. An empty name
// passes here; AddMappeSensore skips those beforehand.
bool NomeMappaValido(const QString& file) {
    return !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')) && !file.contains(QLatin1String(".."));
}

// Both containers are emptied together: an identity left behind would keep its map out of the next
// list. The refused names stay, so a bad name is logged once and not again at each rebuild.
void ElencoMappe::ClearListaMappe() {
    voci_.svuota();
    elencate_.clear();
}

void ElencoMappe::AddVoceMappa(const QString& Titolo, const QString& File, int16_t Chiave, int16_t Gruppo, int16_t SottoGruppo) {
    VoceMappa v;
    ClearVoceMappa(v);
    v.Titolo = Titolo;
    v.File = File;
    v.Chiave = Chiave;
    v.Gruppo = Gruppo;
    v.SottoGruppo = SottoGruppo;
    voci_.aggiungi(std::move(v));
}

void ElencoMappe::UpdateListaMappe() {
    ClearListaMappe();
    const TabellaUno<Periferica>& pol = fonti_.perOnLine();
    if (fonti_.tipoWKS() != 0) {
        // One entry per server that owns a panel on line, ascending.
        std::array<bool, 100> server{};
        // The range test keeps ServId inside the array and within the two digits of the file name.
        for (const Periferica& P : pol)
            if (P.CodPeriferica > 0 && P.ServId >= 1 && P.ServId <= 99) server[size_t(P.ServId)] = true;
        for (int nn = 1; nn <= 99; ++nn) {
            if (!server[size_t(nn)]) continue;
            // Server 7 gives "07", hence the title "Server 07" and the file "Main07.bmp".
            const QString due = QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
            AddVoceMappa(QStringLiteral("Server ") + due, QStringLiteral("Main") + due + QStringLiteral(".bmp"), 0, 0, 0);
        }
    }
    for (int i = 1; i <= pol.Num(); ++i) {
        const Periferica& P = pol[i];
        if (IsTalvane(P.Tipo)) {
            for (int s = 1; s <= std::min<int>(P.NumSlot, MaxSlot); ++s) {
                const Slot& slot = P.Slot[size_t(s)];
                if (slot.Tipo == SlotLineeDirette) {
                    // Direct lines belong to no slot line, so they pass 0 and their titles end at
                    // the slot's description.
                    for (int d = 1; d <= NumSensoriDiretti; ++d) AddMappeSensore(int16_t(i), int16_t(s), 0, slot.SensoriDiretti[size_t(d)]);
                } else if (slot.Tipo == SlotLinee) {
                    for (int l = 1; l <= NumLineeSlot; ++l)
                        for (int m = 1; m <= 2; ++m) {
                            // Both modules of a line pass the same line number, so a file used by
                            // sensors of both is listed once for that line.
                            const ModuloLinea& mod = slot.LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                            // The stored count may exceed the table's real size; the smaller of
                            // the two bounds the index.
                            for (int z = 1; z <= std::min<int>(mod.NumSensori, mod.Sensori.Num()); ++z)
                                AddMappeSensore(int16_t(i), int16_t(s), int16_t(l), mod.Sensori[z]);
                        }
                }
            }
        } else {
            for (int z = 1; z <= std::min<int>(P.NumSensori, P.Sensori.Num()); ++z) AddMappeSensore(int16_t(i), 0, 0, P.Sensori[z]);
        }
    }
    // Called last, so the listener finds server and panel entries already in place.
    if (cambio_) cambio_();
}

void ElencoMappe::AddMappeSensore(int16_t per, int16_t gruppo, int16_t sottoGruppo, const Sensore& S) {
    const Periferica* P = fonti_.perOnLine().at(per, "AddMappeSensore");
    if (!P) return;
    const bool modulare = IsTalvane(P->Tipo) != 0;
    const bool settori = !modulare && IsCentraleASettori(P->Tipo) != 0;
    for (int n = 1; n <= 4; ++n) {
        const QString& file = S.Mappe[size_t(n)].Mappa;
        if (file.isEmpty()) continue;
        if (!NomeMappaValido(file)) {
            if (!rifiutate_.contains(file)) {
                rifiutate_.insert(file);
                RegErrore(0, 0, 0, QStringLiteral("error AddMappeSensore : ") + file);
            }
            continue;
        }
        // Already listed: the same panel of the same server, the same file, and the same
        // sector key (sector panels) or slot line (modular panels); other panels have one key.
        const Identita id{P->ServId, P->CodPeriferica, file, modulare ? gruppo : int16_t(settori ? S.Settore : -1),
                          modulare ? sottoGruppo : int16_t(-1)};
        if (elencate_.count(id)) continue;
        const int16_t k = fonti_.GetKeyDaServPer(P->ServId, P->CodPeriferica, S.Settore);
        if (k == -1) continue;
        const Chiave* K = fonti_.chiave(k);
        if (!K) continue;
        QString titolo;
        if (modulare) {
            // The slot number comes from the caller, so it is clamped to the array before use.
            const Slot& slot = P->Slot[size_t(std::clamp<int>(gruppo, 0, int(P->Slot.size()) - 1))];
            titolo = P->Descrizione + QLatin1Char(' ') + slot.Descrizione;
            if (sottoGruppo > 0 && sottoGruppo <= NumLineeSlot) titolo += QLatin1Char(' ') + slot.LineaSlot[size_t(sottoGruppo)].Descrizione;
        } else {
            titolo = K->Descrizione;
        }
        AddVoceMappa(titolo + QStringLiteral(" : ") + file, file, k, gruppo, sottoGruppo);
        // Recorded only after the entry is added: a map skipped for want of a key can still be
        // listed through a later sensor whose sector has one.
        elencate_.insert(id);
    }
}

void ModelloListaMappe::LoadListaMappe() {
    // The reset brackets the copy because attached views hold indexes into the old rows and must
    // discard them.
    beginResetModel();
    righe_ = elenco_.voci();
    endResetModel();
}

int ModelloListaMappe::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : righe_.Num(); }

QVariant ModelloListaMappe::data(const QModelIndex& index, int role) const {
    // Qt rows start at 0 and the table at 1, so row 0 is entry 1.
    if (!index.isValid() || !righe_.valido(index.row() + 1)) return {};
    const VoceMappa& v = righe_[index.row() + 1];
    if (role == Qt::DisplayRole) return v.Titolo.isEmpty() ? v.File : v.Titolo;
    if (role == Qt::UserRole) return index.row() + 1;
    return {};
}

Qt::ItemFlags ModelloListaMappe::flags(const QModelIndex& index) const {
    if (!index.isValid() || !righe_.valido(index.row() + 1)) return Qt::NoItemFlags;
    // Availability is asked at each call and not stored. Without a callback all entries are
    // disabled.
    const bool si = disponibile_ && disponibile_(righe_[index.row() + 1]);
    return si ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace korb
