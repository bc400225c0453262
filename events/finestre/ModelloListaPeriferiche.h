#pragma once
// The reception window's panel list (ListaPeriferiche) as a list model. Data: the Ricezione
// model's panel list, filtered by the state filter in force and sorted by text; a row's text
// is the key's description, its item number the key. Changes: Ricezione's signals; a key
// entering or leaving the state shown is one row inserted or removed, a new filter is a reset.
// The model holds no copy of the rows, only how many the views were told of.
#include <QAbstractListModel>

namespace korb {

class Ricezione;

class ModelloListaPeriferiche : public QAbstractListModel {
    Q_OBJECT
public:
    // The item number of a row: its key.
    static constexpr int RuoloChiave = Qt::UserRole;

    explicit ModelloListaPeriferiche(const Ricezione& ricezione, QObject* parent = nullptr);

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
    void ricaricate();

    const Ricezione& ricezione_;
    int righe_ = 0;
};

} // namespace korb
