#pragma once
// Rows that could not be written yet, kept in the order they came and written in that order
// on later calls: a row is never written before one that came earlier, and none is dropped.
// The log says once when rows start waiting ("righe in attesa <nome>") and once when all of
// them are written ("righe scritte <nome>", with how many had waited).
#include "platform/Recordset.h"

#include <QString>
#include <deque>
#include <functional>

namespace korb {

struct RigaInAttesa {
    QString tabella;
    Campi campi;
};

class RigheInAttesa {
public:
    // Writes one row; false when it was not stored.
    using Scrittore = std::function<bool(const RigaInAttesa&)>;

    RigheInAttesa(QString nome, Scrittore scrittore) : nome_(std::move(nome)), scrittore_(std::move(scrittore)) {}

    // Writes the waiting rows and then `riga`, stopping at the first that fails; that one and
    // all after it wait. True when `riga` was written now.
    bool scrivi(RigaInAttesa riga);
    // Writes the waiting rows in order, stopping at the first that fails. True when none waits.
    bool riprova();

    int inAttesa() const { return int(coda_.size()); }
    const std::deque<RigaInAttesa>& righe() const { return coda_; }

private:
    QString nome_;
    Scrittore scrittore_;
    std::deque<RigaInAttesa> coda_;
    int attese_ = 0;   // rows that waited since the queue last ran empty
};

} // namespace korb
