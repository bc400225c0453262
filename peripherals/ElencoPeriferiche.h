#pragma once
// The rows of the panel listing window (FrmElPeriferiche): every panel of the total list, one
// row each, in two columns, code and description, as a table model. The code is a blank and
// the panel number as "000", preceded on a workstation that is not stand-alone by the server
// as "00" and "-" (" 01-012"); the description is the name between two blanks. Rows are in
// the order of the code or, alphabetically, of the description (binary text comparison; rows
// whose texts compare equal keep the total list's order). Entries a deletion blanked (server
// and number 0) are not listed. Each row keeps its panel's server and number, so the data
// sheet asked for on a row is that panel's whatever the order.
#include "base/TabellaUno.h"
#include "peripherals/Periferica.h"

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

struct RigaElenco {
    QString codice;
    QString descrizione;
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;

    bool operator==(const RigaElenco&) const = default;
};

// The listing's rows of `lista`, sorted by code or (alfabetico) by description.
std::vector<RigaElenco> LoadElencoPeriferiche(const TabellaUno<Periferica>& lista, bool standAlone, bool alfabetico);

// Prints the rows on printer 3 (lists and data sheets): a heading line (a blank and the code
// heading, then the description heading), a line of one blank, then one line per row, code and
// description. On a workstation that is not stand-alone the code is three characters longer,
// and both second columns move right by as much. Nothing is printed when the printer cannot
// be opened (the print component logs it).
void StampaElencoPeriferiche(const std::vector<RigaElenco>& righe, bool standAlone);

class ElencoPeriferiche : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { ColonnaCodice = 0, ColonnaDescrizione = 1 };

    explicit ElencoPeriferiche(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Refills the rows (the window's load).
    void Carica(const TabellaUno<Periferica>& lista, bool standAlone, bool alfabetico);
    // The column headings.
    void ImpostaIntestazioni(const QString& codice, const QString& descrizione);

    const std::vector<RigaElenco>& righe() const { return righe_; }
    // Row r (0-based), nullptr for none.
    const RigaElenco* riga(int r) const { return r >= 0 && r < int(righe_.size()) ? &righe_[size_t(r)] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    std::vector<RigaElenco> righe_;
    QString intestazioni_[2];
};

} // namespace korb
