#pragma once
// Tables `Slot`, `Linee` and `Zone` of a server's panel database: for a modular panel one row
// per slot, one per line of a kind-1 slot and one per named zone of such a line. The readers
// fill a record that holds its defaults; the writers add missing rows and change present ones
// and never delete (rows of slots beyond NumSlot stay, and the readers ignore them). The
// routines work on a database the caller opened; each reports its own failure once.
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/Schema.h"

namespace korb {

SchemaTabella SchemaSlot();
SchemaTabella SchemaLinee();
SchemaTabella SchemaZone();

// Slots 1..7 (all of them, whatever NumSlot is).
Esito LoadSlots(Database& db, int16_t CodPeriferica, Periferica& P);
// Lines 1..2 of slots 1..NumSlot, of any kind.
Esito LoadLinee(Database& db, int16_t CodPeriferica, Periferica& P);
// Named zones 1..99 of lines 1..2 of slots 1..NumSlot; MaxZona ends as the highest named zone.
Esito LoadZone(Database& db, int16_t CodPeriferica, Periferica& P);

// Slots 1..NumSlot.
Esito SaveSlots(Database& db, const Periferica& P);
// Lines 1..2 of the kind-1 slots among 1..NumSlot.
Esito SaveLinee(Database& db, const Periferica& P);
// Zones 1..MaxZona with a name, of the lines of the kind-1 slots among 1..NumSlot.
Esito SaveZone(Database& db, const Periferica& P);

} // namespace korb
