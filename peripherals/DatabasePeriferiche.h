#pragma once
// The panel databases of the servers: one file per server in the data folder, "DBKorb" + the
// server as two digits + ".mdb", made on first use as a copy of the template Merilon.mdb
// (which the set-up tool writes from schema()). Each file holds the server's panels in
// `Periferiche` (the server itself is not stored: the file is the server) with their zones
// (`Sensori`) and modular structure (`Slot`, `Linee`, `Zone`); the change stamps live in
// Modifica.mdb (ModifichePeriferiche) and the remote-control outputs with their service.
//
// Every routine opens what it needs and closes it before it returns (a LetturaInBlocco keeps
// the files a load reads open until it ends). A save writes the
// panel's rows in one transaction: it either stores all of them or none, and a failure is
// reported to the caller. Several workstations may share the data folder.
#include "base/TabellaUno.h"
#include "peripherals/ModifichePeriferiche.h"
#include "peripherals/Periferica.h"
#include "peripherals/TelecomandiPeriferica.h"
#include "platform/Database.h"
#include "platform/Esito.h"
#include "platform/Orologio.h"
#include "platform/Recordset.h"
#include "platform/Schema.h"

#include <QString>
#include <map>

namespace korb {

class Impostazioni;

// The outcome of SavePeriferica. A failure in the panel's own file left that file as it was
// (nothing stored). The remote-control outputs and the stamp are written once that file is
// committed: a failure there is a failure too, but the panel's file already holds the new
// panel, and its stamp in Modifica.mdb is the old one when `timbroSalvato` is false.
struct SalvataggioPeriferica {
    Esito esito;
    int16_t aggiunta = 0;          // -1 when the panel's row was added, 0 when it was changed
    bool pannelloSalvato = false;  // the panel's own file holds the new panel
    bool timbroSalvato = false;    // Modifica.mdb holds its stamp
    bool ok() const { return esito.ok(); }
};

class DatabasePeriferiche {
public:
    static inline const QString NomeModello = QStringLiteral("Merilon.mdb");

    // `PercorsoDb` is the data folder; `ServId` this workstation's own server.
    DatabasePeriferiche(QString PercorsoDb, int16_t ServId, const Impostazioni& impostazioni,
                        const Orologio& orologio = Orologio::sistema());
    DatabasePeriferiche(const DatabasePeriferiche&) = delete;
    DatabasePeriferiche& operator=(const DatabasePeriferiche&) = delete;

    // The tables of a server's file and of the template.
    static Schema schema();
    static SchemaTabella SchemaPeriferiche();
    // "DBKorb" + n as two digits + ".mdb"; n outside 1..99 is server 1.
    static QString NomeFileServer(int16_t n);

    int16_t ServIdProprio() const { return ServId_; }
    const QString& PercorsoDb() const { return PercorsoDb_; }
    ModifichePeriferiche& modifiche() { return modifiche_; }
    // The remote-control service, once it exists; without one the outputs keep their defaults.
    void impostaTelecomandi(TelecomandiPeriferica* telecomandi) { telecomandi_ = telecomandi; }

    // Path of server n's file. A missing file is first made as a copy of the template, taken
    // through the engine; a missing template leaves it missing.
    QString GetPathDBServer(int16_t n);

    // Panel (ServId, CodPeriferica) as stored, or its defaults when it is not in the file or the
    // file cannot be read; its stamp from Modifica.mdb. Whether the panel is in the file.
    bool LoadPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P);

    // While one lives, LoadPeriferica reads each server's file and Modifica.mdb through one
    // connection opened on first use instead of opening them for every panel (a load of every
    // panel in turn, as the key table's at start); at its end the files are closed.
    class LetturaInBlocco {
    public:
        explicit LetturaInBlocco(DatabasePeriferiche& d) : d_(d) { d_.tieni(true); }
        ~LetturaInBlocco() { d_.tieni(false); }
        LetturaInBlocco(const LetturaInBlocco&) = delete;
        LetturaInBlocco& operator=(const LetturaInBlocco&) = delete;

    private:
        DatabasePeriferiche& d_;
    };
    // The current row of `Periferiche` into P, which holds its defaults: Null columns keep them.
    // Then the modular structure, the zones and the remote-control outputs.
    void ReadPeriferica(Database& db, const Recordset& rs, Periferica& P);
    // LoadSlots, LoadLinee and LoadZone, in this order.
    void LoadStrutturaModulare(Database& db, int16_t CodPeriferica, Periferica& P);
    // Appends every panel of server ServId (above 0) to the list, in table order.
    void LoadPerifericheServer(int16_t ServId, TabellaUno<Periferica>& ListaTotalePeriferiche);

    // Writes the panel with its zones and modular structure, then (once that is stored) its
    // remote-control outputs and its own stamp, unchanged.
    SalvataggioPeriferica SavePeriferica(const Periferica& P);
    // Writes one zone of a panel at (slot, linea, modulo) under number n.
    bool SaveSensore(int16_t ServId, int16_t CodPeriferica, int16_t n, int16_t slot, int16_t linea, int16_t modulo,
                     const Sensore& S);

private:
    Esito creaDaModello(const QString& destinazione);
    void tieni(bool si);
    // Server n's file to read: the held connection, or `locale` opened now.
    Database* daLeggere(int16_t n, Database& locale, Esito& esito);

    QString PercorsoDb_;
    int16_t ServId_;
    const Impostazioni& impostazioni_;
    ModifichePeriferiche modifiche_;
    TelecomandiPeriferica* telecomandi_ = nullptr;
    int tenuto_ = 0;
    std::map<QString, Database> aperti_;   // path -> connection, while held
};

} // namespace korb
