#pragma once
// What the main tick and the confirmation dialog ask of the events archive:
//  - StampaRicerca: the paged printing of a search result, a step on every 10th tick;
//  - LavoriArchivio: the history jobs of the main tick (the automatic check, a new history
//    archive, a transfer to history), run one at a time, and the progress window they show;
//  - CancellazioneArchivio: the clearing of the events archive, confirmed by the operator;
//  - RigheArchivio: the events rows that could not be stored yet, tried again on every tick.
#include "platform/Esito.h"

#include <QString>

namespace korb {

class StampaRicerca {
public:
    virtual ~StampaRicerca() = default;
    // A search result is being printed, one step on every 10th tick.
    virtual bool StampaRicercaInCorso() const = 0;
    virtual Esito StampaRicercaPasso() = 0;
};

class LavoriArchivio {
public:
    virtual ~LavoriArchivio() = default;
    virtual Esito ControllaArchivioAuto() = 0;
    virtual Esito CreaStoricoOra() = 0;
    virtual Esito TravasaOra() = 0;
};

// The progress window of a long job: shown without blocking with a caption and its gauge at
// 0, the gauge advanced (0..100) and repainted during the job, hidden at its end.
class AvanzamentoLavoro {
public:
    virtual ~AvanzamentoLavoro() = default;
    virtual void Inizia(const QString& didascalia) = 0;
    virtual void AvanzaStato(int n) = 0;
    virtual void Termina() = 0;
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
