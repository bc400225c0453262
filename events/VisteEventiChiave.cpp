/*
 * Keeps the rows of the common event list that belong to one key, with running counts per icon
 * and, for the map, per state and zone. A key change loads everything anew; after that the notices
 * shift, add or drop entries so that their row numbers keep matching the list. The free functions
 * at the end derive icons and sensor pop-up state from these models, and turn the queue of the map
 * tour.
 */
#include "events/VisteEventiChiave.h"

#include "base/RegErrore.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/Ricezione.h"
#include "events/StatiChiavi.h"
#include "lines/CodaStringhe.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

// The model is receiver or context of every connection, so Qt drops them all when it is destroyed.
ModelloEventiChiave::ModelloEventiChiave(const ListeEventi& liste, NotificheEventi& notifiche, QObject* parent)
    : QAbstractListModel(parent), liste_(liste) {
    connect(&notifiche, &NotificheEventi::righeInserite, this, &ModelloEventiChiave::inserite);
    connect(&notifiche, &NotificheEventi::righeRimosse, this, &ModelloEventiChiave::rimosse);
    connect(&notifiche, &NotificheEventi::listeSvuotate, this, &ModelloEventiChiave::svuotate);
    // A key table reset may give the shown key to another panel.
    connect(&notifiche, &NotificheEventi::chiaviAzzerate, this, [this] { ImpostaChiave(chiave_); });
}

// Type and zone are copied into the entry because, once a row is removed, the list can no longer
// tell what to subtract from the counts.
ModelloEventiChiave::Voce ModelloEventiChiave::voceDi(int riga) const {
    return {riga, liste_.TipoDiRiga(riga), liste_.ZonaDiRiga(riga)};
}

// Must be called with +1 when an entry joins and -1 with the same entry when it leaves, or the
// counts drift. A type whose icon number is out of range is left out of the icon counts but still
// reaches voce.
void ModelloEventiChiave::conta(const Voce& v, int delta) {
    const int16_t i = IconaStatoEvento(v.tipo);
    if (i >= 0 && i < int(perIcona_.size())) perIcona_[size_t(i)] += delta;
    voce(v.tipo, v.zona, delta);
}

// Rows are scanned upwards, which leaves voci_ sorted by row; the binary searches in inserite and
// rimosse depend on that order. Key -1 stands for no key and leaves the model empty.
void ModelloEventiChiave::carica() {
    voci_.clear();
    perIcona_ = {};
    azzera();
    if (chiave_ == -1) return;
    for (int r = 0; r < liste_.NumRighe(); ++r) {
        if (!liste_.IsEventoDellaChiave(liste_.ItemData(r), chiave_, liste_.TipoDiRiga(r))) continue;
        voci_.push_back(voceDi(r));
        conta(voci_.back(), +1);
    }
}

// Reloads even when the key is unchanged: the key table reset and the out-of-turn notices use it
// to rebuild the entries.
void ModelloEventiChiave::ImpostaChiave(int16_t chiave) {
    beginResetModel();
    chiave_ = chiave;
    carica();
    endResetModel();
}

int ModelloEventiChiave::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NumVoci(); }

QVariant ModelloEventiChiave::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || indice.row() >= NumVoci()) return {};
    const int r = voci_[size_t(indice.row())].riga;
    switch (ruolo) {
    // The text is read from the list at each call, so a stale row number would show another
    // event's text.
    case Qt::DisplayRole: return liste_.GetTestoEventoLista(r, chiave_);
    case RuoloRiga: return r;
    default: return {};
    }
}

// The notices come after the lists changed: rows prima..ultima are the new ones, and every
// entry at or below prima moved down by their number.
void ModelloEventiChiave::inserite(int prima, int ultima) {
    const int n = ultima - prima + 1;
    if (prima < 0 || n <= 0 || ultima >= liste_.NumRighe()) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloEventiChiave: rows %1..%2 inserted out of turn").arg(prima).arg(ultima));
        ImpostaChiave(chiave_);
        return;
    }
    // With entries at rows 2, 5 and 9 and new rows 5..6, the search stops at 5, and the last two
    // entries become 7 and 11 before any new one is put in at position 1.
    const auto da = std::lower_bound(voci_.begin(), voci_.end(), prima);
    for (auto it = da; it != voci_.end(); ++it) it->riga += n;
    if (chiave_ == -1) return;
    // Kept as an index, because each insert below invalidates the iterators.
    int posto = int(da - voci_.begin());
    for (int r = prima; r <= ultima; ++r) {
        if (!liste_.IsEventoDellaChiave(liste_.ItemData(r), chiave_, liste_.TipoDiRiga(r))) continue;
        beginInsertRows({}, posto, posto);
        voci_.insert(voci_.begin() + posto, voceDi(r));
        conta(voci_[size_t(posto)], +1);
        endInsertRows();
        ++posto;
    }
}

// Rows prima..ultima went: their entries leave, the entries below them move up.
void ModelloEventiChiave::rimosse(int prima, int ultima) {
    const int n = ultima - prima + 1;
    if (prima < 0 || n <= 0) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloEventiChiave: rows %1..%2 removed out of turn").arg(prima).arg(ultima));
        ImpostaChiave(chiave_);
        return;
    }
    const auto da = std::lower_bound(voci_.begin(), voci_.end(), prima);
    // Searching for ultima + 1 gives a half-open range: with entries at 2, 5, 7 and 9 and rows
    // 5..7 gone, i is 1, j is 3, and the entry at 9 moves to 6.
    const auto a = std::lower_bound(da, voci_.end(), ultima + 1);
    const int i = int(da - voci_.begin()), j = int(a - voci_.begin());
    if (i < j) {
        beginRemoveRows({}, i, j - 1);
        for (auto it = da; it != a; ++it) conta(*it, -1);
        voci_.erase(da, a);
    }
    // Runs even when no entry of this key left, since rows of other keys above also shift it. It
    // comes before endRemoveRows, so views that read on that signal find correct rows.
    for (auto it = voci_.begin() + i; it != voci_.end(); ++it) it->riga -= n;
    if (i < j) endRemoveRows();
}

void ModelloEventiChiave::svuotate() {
    // An empty model has nothing counted, and beginRemoveRows must not be given the range 0..-1.
    if (voci_.empty()) return;
    beginRemoveRows({}, 0, NumVoci() - 1);
    voci_.clear();
    perIcona_ = {};
    azzera();
    endRemoveRows();
}

int ModelloEventiMappa::StatoDiTipo(int t) {
    switch (t) {
    case 12: case 28: return 1;
    case 11: return 2;
    case 10: return 3;
    case 3: case 27: return 4;
    case 14: return 5;
    case 32: return 6;
    default: return 0;
    }
}

// Cells hold counts rather than flags: types 12 and 28 on one zone make 2 in state 1, and removing
// either leaves the zone still set.
void ModelloEventiMappa::voce(int16_t tipo, int32_t zona, int delta) {
    const int s = StatoDiTipo(tipo), z = int(zona % 1000);
    if (s == 0 || z < 1 || z > NumZone) return;
    griglia_[size_t(s)][size_t(z)] += delta;
}

int16_t ModelloEventiMappa::StatoZoneMappa(int stato, int zona) const {
    if (stato < 1 || stato > NumStati || zona < 1 || zona > NumZone) return 0;
    return griglia_[size_t(stato)][size_t(zona)] > 0 ? int16_t(-1) : int16_t(0);
}

std::array<bool, 12> SetStatoIconeVista(const ModelloEventiChiave& m, const StatiChiavi& stati) {
    std::array<bool, 12> img{};
    // Key -1 is tested first because stato logs any index it holds no entry for.
    if (const StatoChiave* K = m.Chiave() == -1 ? nullptr : stati.stato(m.Chiave())) {
        if (K->Evento1) img[5] = true;
        if (K->Evento2) img[6] = true;
        if (K->WalkTest) img[K->TestCompleto ? 11 : 10] = true;
    }
    // Only sets icons, so one already lit by the key's state stays lit without a counted event.
    for (size_t i = 0; i < m.VociPerIcona().size(); ++i)
        if (m.VociPerIcona()[i] > 0) img[i] = true;
    return img;
}

StatoClickSensore SetStatoClickSensore(const ModelloEventiMappa& mappa, int32_t zonaCliccata, const DatiClickSensore& d) {
    StatoClickSensore s;
    const int16_t k = mappa.Chiave();
    const StatoChiave* K = k == -1 ? nullptr : d.stati.stato(k);
    const korb::Chiave* C = k == -1 ? nullptr : d.chiavi.chiave(k);
    if (K && K->Inserita) {
        const bool tipo2 = C && d.liste.ListaPerOnLine.valido(C->IdxPerOnLine) &&
                           d.liste.ListaPerOnLine[C->IdxPerOnLine].Tipo == 2;
        s.escludiVisibile = s.escludiAbilitato = tipo2;
    }
    const int16_t livello = k == -1 ? int16_t(0) : d.diritti.GetLivelloComando(k, 0);
    // Level 0, which no key also gives, refuses; level 2 depends on the first rights class; other
    // levels allow.
    bool permesso = livello != 0;
    if (livello == 2) {
        DirittiPeriferica dp;
        d.diritti.GetDirittiPeriferica(k, dp);
        permesso = dp.classe[0] != 0;
    }
    // Placed after the choice by type so that missing rights override an exclusion enabled there.
    if (!permesso) s.escludiAbilitato = s.includiAbilitato = s.disabilitaAbilitato = false;

    const ListeEventi& L = mappa.Liste();
    for (int v = 0; v < mappa.NumVoci(); ++v) {
        const int r = mappa.Riga(v);
        if (L.ZonaDiRiga(r) % 1000 != zonaCliccata) continue;
        // Groups the types as StatoDiTipo does, one index lower: type 10 is state 3 there and
        // element 2 here. A change to one grouping belongs in both.
        switch (L.TipoDiRiga(r)) {
        case 12: case 28: s.statoSensore[0] = true; break;
        case 11: s.statoSensore[1] = true; break;
        case 10: s.statoSensore[2] = true; break;
        case 3: case 27: s.statoSensore[3] = true; break;
        case 14: s.statoSensore[4] = true; break;
        case 32:
            s.statoSensore[5] = true;
            s.testoDisabilita = d.testi.Testo(391);
            break;
        default: break;
        }
    }
    return s;
}

bool GetNextMappaGiro(CodaStringhe& coda, VoceGiroMappe& v) {
    if (coda.NumVoci == 0) return false;
    // The entry goes straight back to the tail, so the tour goes round without end and the number
    // of entries stays the same.
    const QByteArray e = PescaDaCoda(coda);
    MettiInCoda(coda, e);
    v = {};
    bool ok = e.size() >= 5;
    // An entry "01223pianta.bmp" gives key 12, group 2, subgroup 3 and the file "pianta.bmp".
    if (ok) v.chiave = int16_t(e.left(3).toInt(&ok));
    if (!ok) {
        RegErrore(0, 0, 13, QStringLiteral("GetNextMappaGiro: entry \"%1\" cannot be read").arg(QString::fromLatin1(e)));
        v.chiave = -1;
        // True although unreadable: the entry was taken and the tour has moved on, and key -1
        // tells the caller to show nothing for it.
        return true;
    }
    v.gruppo = int16_t(e[3] - '0');
    v.sottoGruppo = int16_t(e[4] - '0');
    v.file = QString::fromLatin1(e.mid(5));
    return true;
}

LedGiroMappe UpdateMappaPeriferica(bool mappaAperta, CodaStringhe& coda, int16_t chiaveMappa, const QString& fileMappa) {
    if (!mappaAperta) return LedGiroMappe::Invariato;
    if (coda.NumVoci == 0) return LedGiroMappe::Nascosto;
    if (coda.NumVoci > 1) return LedGiroMappe::Mostrato;
    VoceGiroMappe v;
    // With a single entry the rotation puts it back in the same place, so looking at it this way
    // does not disturb the tour.
    GetNextMappaGiro(coda, v);
    return v.chiave == chiaveMappa && v.file == fileMappa ? LedGiroMappe::Nascosto : LedGiroMappe::Mostrato;
}

} // namespace korb
