/*
 * Offers the rows of ListeEventi to Qt views and turns the engine's notices into Qt's insert and
 * remove calls. righe_ counts the rows already announced to the views, and may differ from
 * NumRighe until the notice of a change arrives. A notice of inserted or removed rows that does
 * not lead exactly from one count to the other is logged and answered with a full reset.
 */
#include "events/finestre/ModelloListaEventi.h"

#include "base/RegErrore.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"

namespace korb {

ModelloListaEventi::ModelloListaEventi(const ListeEventi& eventi, NotificheEventi& notifiche, QObject* parent)
    : QAbstractListModel(parent), eventi_(eventi), righe_(eventi.NumRighe()) {
    connect(&notifiche, &NotificheEventi::righeInserite, this, &ModelloListaEventi::inserite);
    connect(&notifiche, &NotificheEventi::righeRimosse, this, &ModelloListaEventi::rimosse);
    connect(&notifiche, &NotificheEventi::listeSvuotate, this, &ModelloListaEventi::svuotate);
}

int ModelloListaEventi::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : righe_; }

QVariant ModelloListaEventi::data(const QModelIndex& indice, int ruolo) const {
    const int r = indice.row();
    // Between a removal and its notice a view may still ask for a row that is gone; it gets an
    // empty value.
    if (!indice.isValid() || r >= eventi_.NumRighe()) return {};
    switch (ruolo) {
    case Qt::DisplayRole: return eventi_.ListaEventi(r);
    case RuoloChiave: return int(eventi_.ItemData(r));
    default: return {};
    }
}

// The notices come after the change, so the rows the views know of are counted here and
// moved between the begin and end calls, as the views expect.
void ModelloListaEventi::inserite(int prima, int ultima) {
    // Rows are accepted only at the end: with 5 known rows, a notice of 5..6 requires NumRighe to
    // be 7.
    if (prima != righe_ || ultima < prima || righe_ + (ultima - prima + 1) != eventi_.NumRighe()) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloListaEventi: rows %1..%2 inserted out of turn").arg(prima).arg(ultima));
        beginResetModel();
        righe_ = eventi_.NumRighe();
        endResetModel();
        return;
    }
    beginInsertRows({}, prima, ultima);
    righe_ += ultima - prima + 1;
    endInsertRows();
}

void ModelloListaEventi::rimosse(int prima, int ultima) {
    // Removal may be anywhere in the known rows: with 7 known, a notice of 2..3 requires 5 to be
    // left.
    if (prima < 0 || ultima < prima || ultima >= righe_ || righe_ - (ultima - prima + 1) != eventi_.NumRighe()) {
        RegErrore(0, 0, 9, QStringLiteral("ModelloListaEventi: rows %1..%2 removed out of turn").arg(prima).arg(ultima));
        beginResetModel();
        righe_ = eventi_.NumRighe();
        endResetModel();
        return;
    }
    beginRemoveRows({}, prima, ultima);
    righe_ -= ultima - prima + 1;
    endRemoveRows();
}

void ModelloListaEventi::svuotate() {
    // With no rows the range would be 0..-1, which beginRemoveRows does not accept.
    if (righe_ == 0) return;
    beginRemoveRows({}, 0, righe_ - 1);
    righe_ = 0;
    endRemoveRows();
}

} // namespace korb
