#pragma once
// The data sheet of one panel, printed on printer 3 (lists and data sheets): its identity,
// kind, remote controls, auxiliary inputs, sectors and zones. It is printed from the panel as
// its server's database holds it (a fresh read), never from an editing copy. Sensor types are
// named by NomiTipiSensore.
//
// Each line is a label (its language text and one blank) and a value. The titles are an empty
// line, the text centred on 80 columns and another empty line. A printer that cannot be opened
// ends the sheet before anything is printed; a step that fails is skipped and the sheet goes
// on, and one entry with message 22 is logged at its end.
#include "peripherals/Periferica.h"

#include <cstdint>

namespace korb {

class DatabasePeriferiche;
class NomiTipiSensore;

class SchedaPeriferica {
public:
    SchedaPeriferica(DatabasePeriferiche& database, const NomiTipiSensore& tipiSensore)
        : database_(database), tipiSensore_(tipiSensore) {}

    // One whole sheet, ended by a form feed.
    void StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica);
    // The panel part and the zone part of a sheet, and one zone block, within an open job.
    void StampaDatiPeriferica(const Periferica& P);
    void StampaSensoriPeriferica(const Periferica& P);
    void StampaSensore(const Periferica& P, int n, const Sensore& S);

private:
    DatabasePeriferiche& database_;
    const NomiTipiSensore& tipiSensore_;
};

} // namespace korb
