/*
 * Keeps the panel rows in a sorted vector and shows them to Qt views as a flat list. Every change
 * is wrapped in the matching begin and end calls, so attached views follow it without a full
 * reset.
 */
#include "peripherals/ListaPeriferiche.h"

#include <algorithm>

namespace korb {

// Rows have no children, so a valid parent counts 0.
int ListaPeriferiche::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Num(); }

QVariant ListaPeriferiche::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || indice.row() >= Num()) return {};
    const Riga& r = righe_[size_t(indice.row())];
    if (ruolo == Qt::DisplayRole) return r.testo;
    if (ruolo == RuoloCodice) return int(r.codice);
    return {};
}

QString ListaPeriferiche::testo(int r) const { return r >= 0 && r < Num() ? righe_[size_t(r)].testo : QString(); }

int16_t ListaPeriferiche::codice(int r) const { return r >= 0 && r < Num() ? righe_[size_t(r)].codice : int16_t(-1); }

int ListaPeriferiche::riga(int16_t CodPeriferica) const {
    const auto i = std::find_if(righe_.begin(), righe_.end(), [&](const Riga& r) { return r.codice == CodPeriferica; });
    return i == righe_.end() ? -1 : int(i - righe_.begin());
}

void ListaPeriferiche::Svuota() {
    // An empty list must return here: the range announced below would otherwise run from 0 to -1.
    if (righe_.empty()) return;
    beginRemoveRows({}, 0, Num() - 1);
    righe_.clear();
    endRemoveRows();
}

void ListaPeriferiche::RemPerDaListaPeriferiche(int16_t CodPeriferica) {
    const int r = riga(CodPeriferica);
    if (r < 0) return;
    beginRemoveRows({}, r, r);
    righe_.erase(righe_.begin() + r);
    endRemoveRows();
}

void ListaPeriferiche::AggiungiRigaListaPeriferiche(const QString& testo, int16_t CodPeriferica) {
    // The place is found by halving, which relies on the rows being sorted already. Adding "005
    // Ala" to "002 Bar" and "010 Zoo" gives row 1.
    const auto dopo = std::upper_bound(righe_.begin(), righe_.end(), testo,
                                       [](const QString& t, const Riga& r) { return t < r.testo; });
    const int r = int(dopo - righe_.begin());
    beginInsertRows({}, r, r);
    righe_.insert(dopo, Riga{testo, CodPeriferica});
    endInsertRows();
}

} // namespace korb
