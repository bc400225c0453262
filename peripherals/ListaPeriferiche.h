#pragma once
// The rows of the panel list window (ListaPeriferiche of FrmLPeriferiche) as a list model: one
// row per panel of the own server, its text the number as "000", a blank and the name, its item
// data the panel number. The rows are kept sorted by text (binary comparison); a row added
// goes after the rows whose text compares equal. The panel lists fill and change it through
// FinestraListaPeriferiche (at start, on a store, on a deletion), each change one row inserted
// or removed, so a view keeps its selection and scrolling. Single thread.
#include "peripherals/ListePeriferiche.h"

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

class ListaPeriferiche : public QAbstractListModel, public FinestraListaPeriferiche {
    Q_OBJECT
public:
    // The item data of a row: the panel number.
    static constexpr int RuoloCodice = Qt::UserRole;

    explicit ListaPeriferiche(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

    int Num() const { return int(righe_.size()); }
    // Row r (0-based): its text and its panel number; "" and -1 for no such row.
    QString testo(int r) const;
    int16_t codice(int r) const;
    // The first row of the panel, -1 for none.
    int riga(int16_t CodPeriferica) const;
    void Svuota();

    // FinestraListaPeriferiche: the first row with that number goes (nothing when there is
    // none); a row is added at its sorted place.
    void RemPerDaListaPeriferiche(int16_t CodPeriferica) override;
    void AggiungiRigaListaPeriferiche(const QString& testo, int16_t CodPeriferica) override;

private:
    struct Riga {
        QString testo;
        int16_t codice;
    };
    std::vector<Riga> righe_;
};

} // namespace korb
