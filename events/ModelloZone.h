#pragma once
// A list of zones as the walk-test and zone-disabling windows show them: the zone's
// description as text and its number as item data (Qt::UserRole). Rows come and go one by
// one; a sorted list keeps its rows in the order of their texts (by code unit, whatever the
// locale), an unsorted one appends.
#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

class ModelloZone : public QAbstractListModel {
public:
    explicit ModelloZone(bool ordinata, QObject* parent = nullptr) : QAbstractListModel(parent), ordinata_(ordinata) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Num(); }
    QVariant data(const QModelIndex& i, int ruolo = Qt::DisplayRole) const override;

    int Num() const { return int(righe_.size()); }
    // The zone and text of a row; 0 and "" outside the rows.
    int16_t Zona(int riga) const;
    QString Testo(int riga) const;
    // The row of a zone, -1 when it is not listed.
    int Riga(int16_t zona) const;
    // Adds a row; the row it took.
    int Aggiungi(const QString& testo, int16_t zona);
    void Togli(int riga);
    void Svuota();

private:
    struct Voce {
        QString testo;
        int16_t zona = 0;
    };
    bool ordinata_;
    std::vector<Voce> righe_;
};

} // namespace korb
