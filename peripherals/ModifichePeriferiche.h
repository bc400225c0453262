#pragma once
// The change stamps of the panels: table `Periferiche` of Modifica.mdb in the data folder,
// one row per panel of any server (ServId, codPeriferica, UltimaModifica). A stamp is 13
// characters, "hh:mm" then day, month and four-digit year; stamps are only compared for
// equality. Every routine opens the file for its own work and closes it before returning,
// unless a bulk load holds it open (TieniAperto).
#include "base/TabellaUno.h"
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/Orologio.h"
#include "platform/Recordset.h"

#include <QDateTime>
#include <QString>

namespace korb {

// The default stamp of a record, and the stamp of a panel that has no row.
inline const QString TimbroPredefinito = QStringLiteral("00:0000000000");
inline const QString TimbroAssente = QStringLiteral("11:1100000000");

// The stamp of a moment: "hh:mm" + DD + MM + YYYY.
QString TimbroModifica(const QDateTime& quando);

class ModifichePeriferiche {
public:
    static inline const QString NomeFile = QStringLiteral("Modifica.mdb");
    static inline const QString NomeTabella = QStringLiteral("Periferiche");

    ModifichePeriferiche(QString PercorsoDb, const Orologio& orologio);

    static Schema schema();
    QString percorsoFile() const;

    // On an open recordset of the table: the panel's stamp, or TimbroAssente.
    static void ReadModificaPeriferica(Recordset& rs, int16_t ServId, int16_t CodPeriferica, Periferica& P);
    // Reads the panel's stamp into P; a file that cannot be read leaves P's stamp (logged).
    void LoadModificaPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P);
    // Writes P's stamp, first setting it to the current one when `nuovo`. True when stored;
    // a file that cannot be written stores nothing (logged).
    bool SaveModificaPeriferica(Periferica& P, bool nuovo);
    // Writes a stamp as it is (the row of the panel changed, or added).
    bool ScriviTimbro(int16_t ServId, int16_t CodPeriferica, const QString& timbro);

    // While held, LoadModificaPeriferica reads through one connection opened on first use
    // instead of opening the file for each panel (a load of every panel in turn); released,
    // the file is closed. Holds nest.
    void TieniAperto(bool si);

private:
    // The file to read: the held connection, or `locale` opened now.
    Database* daLeggere(Database& locale, Esito& esito);

    QString PercorsoDb_;
    const Orologio& orologio_;
    int tenuto_ = 0;
    Database aperto_;
};

// Mirrors one zone a panel reported by itself into the panel's entry of the total list,
// with the new stamp: direct line n (1..8) of the slot when `linea` is 0, else entry n mod 100
// of device list `lista` of that line, which grows to it when shorter. Nothing happens for
// a panel not in the list, a slot outside 1..7 or n below 1; an entry number outside the
// list's range (direct line above 8, device 0) changes only the stamp.
void UpdateSensoreListaTotale(TabellaUno<Periferica>& ListaTotalePeriferiche, int16_t ServId, int16_t CodPeriferica,
                              int n, int slot, int linea, int lista, const Sensore& S, const QString& timbro);

} // namespace korb
