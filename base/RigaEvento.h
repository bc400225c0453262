#pragma once
// One row of the events table `eventi` and the seam through which every writer of the system
// (event engine, panels, operators, workstation links) appends it. The events database of the
// archive implements the writer; its module hands it to the writers.
#include "platform/Recordset.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

struct RigaEvento {
    int16_t CodPeriferica = 0;
    int16_t ServId = 0;
    int16_t NumSettore = 0;
    int16_t TipoEvento = 0;
    int16_t NumZona = 0;
    QString oraEvento;            // "hh:mm"
    QDate dataEvento;
    int16_t stato = 1;            // origin: 1 panel events, 2 operator commands, ...
    int16_t EvAck = 0;            // type 38: the acknowledged type
    QString OperatoreEvento = QStringLiteral("0000");
    std::optional<int16_t> Jolly; // workstation code of commands, logins and logouts

    Campi campi() const;
};

class ScrittoreEventi {
public:
    virtual ~ScrittoreEventi() = default;
    // Appends the row. False when it could not be stored now: the writer keeps it, in order,
    // and stores it on a later retry; nothing is dropped.
    virtual bool RegistraRiga(const RigaEvento& riga) = 0;
};

} // namespace korb
