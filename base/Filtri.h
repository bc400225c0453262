#pragma once
// The event filter table: for every event type 1..55 the view to raise, the beep, the pop-up,
// the printed line, the sound slot and the repetition of the sound. Stored in the settings
// row of config in cfg.MDB as six strings of one character per type (character i for type i):
// the view and the sound slot as the character of code 48 + value (slots 10..20 are ":".."D"),
// the four flags as "1"/"0".
//
// The live table and the settings window's working copy belong to their users; these
// routines load, save, reset and copy any table.
#include "platform/Esito.h"

#include <array>
#include <cstdint>

namespace korb {

class Configurazione;

struct TabellaFiltri {
    static constexpr int NumTipi = 55;
    static constexpr int16_t MaxSuono = 20;
    using Voci = std::array<int16_t, NumTipi + 1>;   // indexed by event type; entry 0 unused

    Voci AttivaEv{};      // view raised: 0 none, 1..3 one of the three views
    Voci BeepEv{};        // -1: acoustic warning
    Voci MessEv{};        // -1: event pop-up
    Voci StampaEv{};      // -1: printed line
    Voci SuonoEv{};       // sound slot 0..20, 0 the plain beep
    Voci RipetiSuono{};   // -1: the sound repeats until switched off
};

// Types 1..55: no view, beep, pop-up, print, plain beep, repeat.
void DefaultFiltri(TabellaFiltri& tabella);

// Fills the table from cfg.MDB: the defaults, then the first settings row where it has one.
// A string shorter than 55 characters (or Null) leaves its missing types at their defaults;
// characters past the 55th are ignored. A sound character outside slots 0..20 keeps the
// default (the plain beep). Logs "error LoadFiltri" with the last error.
Esito LoadFiltri(TabellaFiltri& tabella, const Configurazione& cfg);

// Writes the table into the settings row of cfg.MDB (added when the table has none). A view
// outside 0..9 or a sound outside 0..20 is written as "0". Logs "error SetFiltri" and
// returns the error when the row was not stored.
Esito SetFiltri(const TabellaFiltri& tabella, const Configurazione& cfg);

// Copies types 1..55 of all six arrays.
void CopiaFiltri(const TabellaFiltri& sorgente, TabellaFiltri& destinazione);

} // namespace korb
