#pragma once
// Table `Sensori` of a server's panel database: one row per stored zone, identified by
// (CodPeriferica, Slot, Linea, Modulo, NumSensore). Slot 0 holds the zones of a panel that is
// not modular; slot s with Linea 0 its direct lines 1..8; Linea and Modulo 1..2 the devices of
// a slot line. WalkTest and ModuloOrigine are not stored. The routines work on a database the
// caller opened; each reports its own failure once, through RegErrore, and returns it.
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Schema.h"

#include <array>

namespace korb {

SchemaTabella SchemaSensori();

// Reads the current row into S; Null or unconvertible columns leave the field as it was.
// A sector outside 1..8 and a zone outside 1..99 read as 1; the map places stop at the first
// place without a map name. NumSensore is the caller's.
void ReadSensore(Sensore& S, const Recordset& rs);

// Reads every stored zone of the panel into its lists: slot 0 into Sensori, a slot
// 1..NumSlot with line 0 into its direct lines, line and device list 1..2 into that list.
// Rows of other slots, lines or lists are left alone; a zone number outside its list's range
// (1..999 for the panel's zones, 1..8 direct lines, 1..99 devices) is skipped and logged.
Esito LoadSensori(Database& db, int16_t CodPeriferica, Periferica& P);

// Writes zone n at (slot, linea, modulo): the row found on that key is changed, else added.
Esito ScriviSensore(Recordset& rs, int16_t CodPeriferica, int16_t n, int16_t slot, int16_t linea, int16_t modulo,
                    const Sensore& S);

// Writes entries 1..conta of a list that hold a zone (NTipo not -1), each under its position;
// free entries are neither written nor deleted.
Esito SaveSensori(Database& db, int16_t CodPeriferica, const TabellaUno<Sensore>& lista, int conta, int16_t slot,
                  int16_t linea, int16_t modulo);
Esito SaveSensori(Database& db, int16_t CodPeriferica, const std::array<Sensore, 9>& lista, int conta, int16_t slot,
                  int16_t linea, int16_t modulo);

Esito DelSensore(Database& db, int16_t CodPeriferica, int16_t n, int16_t slot, int16_t linea, int16_t modulo);
// Deletes the rows of the entries 1..conta the settings window deleted (NTipo and NumSensore -1).
Esito DelSensori(Database& db, int16_t CodPeriferica, const TabellaUno<Sensore>& lista, int conta, int16_t slot,
                 int16_t linea, int16_t modulo);

} // namespace korb
