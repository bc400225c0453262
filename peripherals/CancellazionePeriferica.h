#pragma once
// The deletion of a panel's configuration from the files that name it: its server's panel
// database (the panel, its zones and its modular structure), its change stamp in Modifica.mdb,
// and the device stores of the configuration folder, Telecom.MDB (the panel's remote-control
// outputs, the rules of those outputs and the rules any output has on the panel), Relay.MDB,
// VideoTape.MDB and VideoCamera.MDB (the rules on the panel). The lines' bindings in Links.mdb
// are the lines' own (LinksPeriferiche).
//
// Rows are selected by server and number. A device table with a ServId column names the
// panel's server there (Null for the own server, as older rows are read); a table without it
// holds the own server's panels only, so there the number selects, and a panel of another
// server has nothing in it. The rules of a panel's own outputs are the own server's outputs
// (outputs are set up in the settings window of an own panel), selected by the output's panel
// number.
//
// Each file is opened for its statements, which run in one transaction, and closed after them:
// a file that cannot be written (locked past the retries, damaged) keeps all its rows, and the
// others go on. A missing file, or a table missing from one, has nothing to delete. Any
// failure is logged once at the end ("Error DelPeriferica").
#include "platform/Esito.h"

#include <QString>
#include <cstdint>

namespace korb {

// The Links.mdb side of a deletion: the panel's rows of `Controls` and `terminals`, provided by
// the lines.
class LinksPeriferiche {
public:
    virtual ~LinksPeriferiche() = default;
    virtual Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) = 0;
};

class CancellazionePeriferica {
public:
    static inline const QString FileTelecomandi = QStringLiteral("Telecom.MDB");
    static inline const QString FileRelay = QStringLiteral("Relay.MDB");
    static inline const QString FileVideoTape = QStringLiteral("VideoTape.MDB");
    static inline const QString FileVideoCamera = QStringLiteral("VideoCamera.MDB");

    // `PercorsoDb` holds the panel databases and Modifica.mdb, `PercorsoConfig` the device stores.
    CancellazionePeriferica(QString PercorsoDb, QString PercorsoConfig, int16_t ServIdProprio)
        : PercorsoDb_(std::move(PercorsoDb)), PercorsoConfig_(std::move(PercorsoConfig)), ServIdProprio_(ServIdProprio) {}

    // The error of the last file that failed, logged already.
    Esito DelPeriferica(int16_t ServId, int16_t CodPeriferica);

private:
    QString PercorsoDb_;
    QString PercorsoConfig_;
    int16_t ServIdProprio_;
};

} // namespace korb
