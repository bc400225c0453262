#pragma once
// The active-event lists as a list model for the views that show them (the reception window's
// ListaEventi, and whichever view lists the same rows). Data: ListeEventi, one row per listed
// event, its text the shown text ("hh:mm", a blank, the event text), its key as item number.
// Changes: the engine's notices (NotificheEventi); each row appended or removed there is the
// same row inserted or removed here, and emptied lists are their rows removed, so a view
// never rebuilds for one event and keeps its selection and scrolling. The model holds no copy
// of the rows, only how many the views were told of.
#include <QAbstractListModel>
#include <cstdint>

namespace korb {

class ListeEventi;
class NotificheEventi;

class ModelloListaEventi : public QAbstractListModel {
    Q_OBJECT
public:
    // The item number of a row: the key it is listed under.
    static constexpr int RuoloChiave = Qt::UserRole;

    ModelloListaEventi(const ListeEventi& eventi, NotificheEventi& notifiche, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The index of a row without asking rowCount and columnCount again: a view lays out a
    // list of thousands of rows by asking the index of each.
    QModelIndex index(int riga, int colonna = 0, const QModelIndex& parent = {}) const override {
        return riga >= 0 && riga < righe_ && colonna == 0 && !parent.isValid() ? createIndex(riga, colonna) : QModelIndex();
    }
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

private:
    void inserite(int prima, int ultima);
    void rimosse(int prima, int ultima);
    void svuotate();

    const ListeEventi& eventi_;
    int righe_ = 0;
};

} // namespace korb
