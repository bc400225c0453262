/*
 * Keeps the number of rows the views were told of in step with a list that lives in Ricezione, and
 * turns its change signals into the begin and end calls Qt asks for. Texts and keys are read from
 * the live list at each data call. A signal whose range does not fit both the count and the
 * present size ends in a full reset, after which the two agree again.
 */
#include "events/finestre/ModelloListaPeriferiche.h"

#include "base/RegErrore.h"
#include "events/Ricezione.h"

namespace korb {

ModelloListaPeriferiche::ModelloListaPeriferiche(const Ricezione& ricezione, QObject* parent)
    : QAbstractListModel(parent), ricezione_(ricezione), righe_(int(ricezione.ListaPeriferiche().size())) {
    connect(&ricezione, &Ricezione::perifericheInserite, this, &ModelloListaPeriferiche::inserite);
    connect(&ricezione, &Ricezione::perifericheRimosse, this, &ModelloListaPeriferiche::rimosse);
    connect(&ricezione, &Ricezione::perifericheRicaricate, this, &ModelloListaPeriferiche::ricaricate);
}

int ModelloListaPeriferiche::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : righe_; }

QVariant ModelloListaPeriferiche::data(const QModelIndex& indice, int ruolo) const {
    const auto& l = ricezione_.ListaPeriferiche();
    // The bound is the live list and not righe_: the list may already be shorter than the count
    // while a removal is still to be announced.
    if (!indice.isValid() || size_t(indice.row()) >= l.size()) return {};
    const Ricezione::RigaPeriferica& r = l[size_t(indice.row())];
    switch (ruolo) {
    case Qt::DisplayRole: return r.testo;
    case RuoloChiave: return int(r.chiave);
    default: return {};
    }
}

// The signals come after the change, so the rows the views know of are counted here and
// moved between the begin and end calls, as the views expect.
void ModelloListaPeriferiche::inserite(int prima, int ultima) {
    const int n = ultima - prima + 1;
    // With 5 rows known, an insertion at 2..3 gives n = 2 and fits if the list now has 7. prima
    // equal to righe_ is an append.
    if (prima < 0 || prima > righe_ || n < 1 || righe_ + n != int(ricezione_.ListaPeriferiche().size())) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloListaPeriferiche: rows %1..%2 inserted out of turn").arg(prima).arg(ultima));
        ricaricate();
        return;
    }
    beginInsertRows({}, prima, ultima);
    righe_ += n;
    endInsertRows();
}

void ModelloListaPeriferiche::rimosse(int prima, int ultima) {
    const int n = ultima - prima + 1;
    // ultima must be a row the views know: from 7 rows, removing 2..3 needs 5 left in the list.
    if (prima < 0 || n < 1 || ultima >= righe_ || righe_ - n != int(ricezione_.ListaPeriferiche().size())) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloListaPeriferiche: rows %1..%2 removed out of turn").arg(prima).arg(ultima));
        ricaricate();
        return;
    }
    beginRemoveRows({}, prima, ultima);
    righe_ -= n;
    endRemoveRows();
}

void ModelloListaPeriferiche::ricaricate() {
    beginResetModel();
    righe_ = int(ricezione_.ListaPeriferiche().size());
    endResetModel();
}

} // namespace korb
