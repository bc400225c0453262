#pragma once
// What the main tick and the confirmation dialog ask of the events archive:
//  - LavoriArchivio: the archive jobs (the paged printing of a search result, the automatic
//    history check, a new history archive, a transfer to history, the clearing of the
//    archive), run one at a time;
//  - RigheArchivio: the events rows that could not be stored yet, tried again on every tick.
#include "platform/Esito.h"

namespace korb {

class LavoriArchivio {
public:
    virtual ~LavoriArchivio() = default;
    // A search result is being printed, one step on every 10th tick.
    virtual bool StampaRicercaInCorso() const = 0;
    virtual Esito StampaRicercaPasso() = 0;
    virtual Esito ControllaArchivioAuto() = 0;
    virtual Esito CreaStoricoOra() = 0;
    virtual Esito TravasaOra() = 0;
    virtual Esito CancellaArchivioEventi() = 0;
};

class RigheArchivio {
public:
    virtual ~RigheArchivio() = default;
    virtual void RiprovaRigheEventi() = 0;
};

} // namespace korb
