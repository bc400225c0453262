#pragma once
// What the main tick and the confirmation dialog ask of the events archive:
//  - LavoriArchivio: the archive jobs of the main tick (the paged printing of a search
//    result, the automatic history check, a new history archive, a transfer to history), run
//    one at a time;
//  - CancellazioneArchivio: the clearing of the events archive, confirmed by the operator;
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
};

class CancellazioneArchivio {
public:
    virtual ~CancellazioneArchivio() = default;
    // Empties the events database, keeping its rows in a closed archive of today. An error
    // when nothing was deleted, for the caller to tell the operator.
    virtual Esito CancellaArchivioEventi() = 0;
};

class RigheArchivio {
public:
    virtual ~RigheArchivio() = default;
    virtual void RiprovaRigheEventi() = 0;
};

} // namespace korb
