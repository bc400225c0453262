/*
 * A Qt list model of rows that pair a text with a zone number. Each change to the rows sits
 * between the begin and end calls that keep attached views in step, and row arguments out of range
 * are tolerated.
 */
#include "events/ModelloZone.h"

#include <algorithm>

namespace korb {

QVariant ModelloZone::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() < 0 || i.row() >= Num()) return {};
    const Voce& v = righe_[size_t(i.row())];
    if (ruolo == Qt::DisplayRole) return v.testo;
    // The zone number travels under UserRole, so a view can read it without parsing the text.
    if (ruolo == Qt::UserRole) return int(v.zona);
    return {};
}

int16_t ModelloZone::Zona(int riga) const { return riga >= 0 && riga < Num() ? righe_[size_t(riga)].zona : int16_t(0); }

QString ModelloZone::Testo(int riga) const { return riga >= 0 && riga < Num() ? righe_[size_t(riga)].testo : QString(); }

// The first match wins when a zone is listed twice.
int ModelloZone::Riga(int16_t zona) const {
    for (int r = 0; r < Num(); ++r)
        if (righe_[size_t(r)].zona == zona) return r;
    return -1;
}

int ModelloZone::Aggiungi(const QString& testo, int16_t zona) {
    int riga = Num();
    // upper_bound puts equal texts after those present: adding "B" to A, B, C gives row 2.
    if (ordinata_)
        riga = int(std::upper_bound(righe_.begin(), righe_.end(), testo,
                                    [](const QString& t, const Voce& v) {
                                        return QString::compare(t, v.testo, Qt::CaseSensitive) < 0;
                                    }) -
                   righe_.begin());
    beginInsertRows({}, riga, riga);
    righe_.insert(righe_.begin() + riga, Voce{testo, zona});
    endInsertRows();
    return riga;
}

void ModelloZone::Togli(int riga) {
    if (riga < 0 || riga >= Num()) return;
    beginRemoveRows({}, riga, riga);
    righe_.erase(righe_.begin() + riga);
    endRemoveRows();
}

void ModelloZone::Svuota() {
    // An empty list causes no reset, which would make views drop their selection.
    if (righe_.empty()) return;
    beginResetModel();
    righe_.clear();
    endResetModel();
}

} // namespace korb
