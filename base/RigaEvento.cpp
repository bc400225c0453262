/*
 * Turns an event row into name and value pairs for a writer, under the column names of the events
 * table.
 */
#include "base/RigaEvento.h"

namespace korb {

// An unset Jolly becomes a null QVariant, which stays distinct from a workstation code of 0.
Campi RigaEvento::campi() const {
    return {
        {QStringLiteral("CodPeriferica"), CodPeriferica},
        {QStringLiteral("ServId"), ServId},
        {QStringLiteral("NumSettore"), NumSettore},
        {QStringLiteral("TipoEvento"), TipoEvento},
        {QStringLiteral("NumZona"), NumZona},
        {QStringLiteral("oraEvento"), oraEvento},
        {QStringLiteral("dataEvento"), dataEvento},
        {QStringLiteral("stato"), stato},
        {QStringLiteral("EvAck"), EvAck},
        {QStringLiteral("OperatoreEvento"), OperatoreEvento},
        {QStringLiteral("Jolly"), Jolly ? QVariant(*Jolly) : QVariant()},
    };
}

} // namespace korb
