#pragma once
// Rows that could not be written yet, kept in the order they came and written in that order
// on later calls: a row is never written before one that came earlier, and none is dropped.
// Once a row waits, the rows after it join the queue without any attempt of their own, so
// that a file held by someone else costs the caller nothing per row; each retry makes one
// attempt at the rows that wait.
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
    // Writes one row, with the retries of the writer; false when it was not stored.
    using Scrittore = std::function<bool(const RigaInAttesa&)>;
    // One attempt at the first rows that wait, written together: how many of them were stored
    // (0 when the attempt failed).
    using ScrittoreLotto = std::function<int(const std::deque<RigaInAttesa>&)>;

    RigheInAttesa(QString nome, Scrittore scrittore, ScrittoreLotto lotto)
        : nome_(std::move(nome)), scrittore_(std::move(scrittore)), lotto_(std::move(lotto)) {}

    // While none waits, writes `riga` now and keeps it when that fails; while rows wait, puts
    // it behind them unwritten. True when `riga` was written now.
    bool scrivi(RigaInAttesa riga);
    // Puts `riga` behind the rows that wait, unwritten.
    void accoda(RigaInAttesa riga);
    // One attempt at the rows that wait, in order. True when none waits.
    bool riprova();
    // Hands over every row that waits, oldest first, and empties the queue (the caller keeps
    // them elsewhere and logs it).
    std::deque<RigaInAttesa> togli();

    int inAttesa() const { return int(coda_.size()); }
    const std::deque<RigaInAttesa>& righe() const { return coda_; }

private:
    QString nome_;
    Scrittore scrittore_;
    ScrittoreLotto lotto_;
    std::deque<RigaInAttesa> coda_;
    int attese_ = 0;   // rows that waited since the queue last ran empty
};

} // namespace korb
