#pragma once
// Fixtures of the panel tests: a data folder holding the template and the stamps file,
// fully filled panels of each kind, a remote-control service kept in memory, a dump of every
// row of a panel file, and a field-by-field comparison that names what differs.
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Impostazioni.h"
#include "tests/support/Supporto.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <array>
#include <memory>

namespace korb::test {

// A zone with every stored field set from its number.
Sensore sensorePieno(int n, const QString& nome);

// A panel of kind `tipo` with every stored field set: zones with a free entry among them for
// the kinds with zones, and for modular kinds slots of every slot kind with direct lines,
// device lists with free entries and zone names with gaps. Two remote-control outputs carry
// names and rules.
Periferica pannelloPieno(int16_t tipo, int16_t ServId, int16_t CodPeriferica, const Impostazioni& impostazioni);

// What reading back a saved panel gives: its place follows the row's sector-1 columns.
Periferica comeRiletto(const Periferica& P);

// The fields (and entries) in which two panels differ, for failure messages.
QStringList differenze(const Periferica& a, const Periferica& b);

// The remote-control service, in memory: outputs stored per panel.
class TelecomandiFinti : public TelecomandiPeriferica {
public:
    void LoadListaTelecom(Periferica& P) override;
    void LoadAutoTelecom(Periferica& P) override;
    bool SaveTelecom(const Periferica& P) override;
    bool SaveAutoTelecom(const Periferica& P) override;
    void CreaIndiceAutoTelecom() override { ++indici; }

    QMap<QPair<int, int>, std::array<Telecomando, 6>> uscite;
    int salvataggi = 0;
    int indici = 0;
};

// A data folder with Merilon.mdb and Modifica.mdb written from their schemas, and the panel
// databases of own server 1 on it.
class CartellaPeriferiche {
public:
    CartellaPeriferiche();
    QString percorso(const QString& nome) const { return dir.percorso(nome); }

    CartellaTemporanea dir;
    Impostazioni impostazioni;
    OrologioFinto orologio;
    TelecomandiFinti telecomandi;
    std::unique_ptr<DatabasePeriferiche> db;
};

// Every row of every table of a panel file, as sorted text lines.
QStringList righeFile(const QString& percorso);

} // namespace korb::test
