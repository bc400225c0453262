/*
 * Holds the operator index as a Qt list model whose rows stay sorted by text. Sostituisci and
 * Guasta replace the whole content, while Aggiungi and Togli change one row, each between the
 * matching begin and end calls so that attached views stay in step. Lookups by code go through
 * trova.
 */
#include "operators/ListaOperatori.h"

#include <algorithm>

namespace korb {

namespace {

// Texts differing only in case are equivalent here, which lets the stable sort keep their incoming
// order.
bool prima(const ListaOperatori::Voce& a, const ListaOperatori::Voce& b) {
    return a.testo.compare(b.testo, Qt::CaseInsensitive) < 0;
}

} // namespace

int ListaOperatori::rowCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : int(voci_.size()); }

QVariant ListaOperatori::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || indice.row() < 0 || indice.row() >= voci_.size()) return {};
    const Voce& v = voci_[indice.row()];
    switch (ruolo) {
    case Qt::DisplayRole: return v.testo;
    case RuoloCodice: return v.codice;
    case RuoloDiritto0: return int(v.diritto0);
    default: return {};
    }
}

QHash<int, QByteArray> ListaOperatori::roleNames() const {
    return {{Qt::DisplayRole, "testo"}, {RuoloCodice, "codice"}, {RuoloDiritto0, "diritto0"}};
}

void ListaOperatori::Sostituisci(QVector<Voce> voci) {
    beginResetModel();
    std::stable_sort(voci.begin(), voci.end(), prima);
    voci_ = std::move(voci);
    // A good read also ends the state left by an earlier Guasta.
    guasta_ = false;
    endResetModel();
}

void ListaOperatori::Guasta() {
    beginResetModel();
    voci_.clear();
    guasta_ = true;
    endResetModel();
}

int ListaOperatori::Aggiungi(Voce v) {
    // upper_bound puts a new row after its equals: with "a1" and "b1" present, "B1" takes row 2.
    const int riga = int(std::upper_bound(voci_.begin(), voci_.end(), v, prima) - voci_.begin());
    beginInsertRows({}, riga, riga);
    voci_.insert(riga, std::move(v));
    endInsertRows();
    return riga;
}

bool ListaOperatori::Togli(const QString& codice) {
    const int riga = trova(codice);
    if (riga < 0) return false;
    beginRemoveRows({}, riga, riga);
    voci_.removeAt(riga);
    endRemoveRows();
    return true;
}

// Scans from the top, so the first of several equal codes wins; -1 means none.
int ListaOperatori::trova(const QString& codice) const {
    for (int i = 0; i < voci_.size(); ++i)
        if (voci_[i].codice.compare(codice, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int16_t ListaOperatori::EsisteOperatore(const QString& codice) const { return trova(codice) >= 0 ? -1 : 0; }

QString ListaOperatori::GetDescrOperatore(const QString& codice) const {
    const int riga = trova(codice);
    return riga >= 0 ? voci_[riga].testo : QString();
}

bool ListaOperatori::QualcunoConDiritto0() const {
    return std::any_of(voci_.begin(), voci_.end(), [](const Voce& v) { return v.diritto0 != 0; });
}

} // namespace korb
