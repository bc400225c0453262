#pragma once
// The panel bindings of Links.mdb copied into the stations at start-up: `Controls` binds
// panels to the stations of panel lines, `terminals` assigns panels to the stations of the
// first "TER" line. The panel lists are reached through AccessoListePeriferiche, which their
// owner implements.
//
// Both routines go on past bad rows and log once ("errore LoadControlsCfgSeriale",
// "errore LoadTerminalControls") when anything failed; a missing Links.mdb leaves every
// station unbound. A row with a value that is not a 16-bit number is logged and skipped.
#include <cstdint>

namespace korb {

class ConfigurazioneLinee;

// What the bindings need of the panel lists.
class AccessoListePeriferiche {
public:
    virtual ~AccessoListePeriferiche() = default;
    // Records line and station (0, 0 for none) in every entry of the panel in ListaPerOnLine
    // and ListaTotalePeriferiche.
    virtual void SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino) = 0;
    // Index of the panel in ListaTotalePeriferiche, 0 when it is not there.
    virtual int16_t IndiceListaTotale(int16_t ServId, int16_t CodPeriferica) const = 0;
};

// For each `Controls` row naming a station of a panel line ("PAL", "SCH", "PAD", "TCP",
// "TTV", "TLV", "DIR"): the station takes the panel (CodPeriferica, and the panel's ServId as
// IdHi) and the lists record the binding. Of several lines with one id the later one is used,
// as for the stations; a later row for a station replaces an earlier one, whose panel is then
// recorded as unbound.
bool LoadControlsCfgSeriale(ConfigurazioneLinee& configurazione, AccessoListePeriferiche& liste);

// For each `terminals` row naming a station of the first "TER" line: one more PerTerminale
// entry of that station, all zeros when the panel is not in ListaTotalePeriferiche.
bool LoadTerminalControls(ConfigurazioneLinee& configurazione, const AccessoListePeriferiche& liste);

} // namespace korb
