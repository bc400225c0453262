/*
 * Keeps rows in arrival order by trying a direct write only while the queue is empty, and counts
 * those that waited until a retry empties it.
 */
#include "base/RigheInAttesa.h"

#include "base/RegErrore.h"

#include <algorithm>

namespace korb {

bool RigheInAttesa::scrivi(RigaInAttesa riga) {
    if (coda_.empty() && scrittore_ && scrittore_(riga)) return true;
    accoda(std::move(riga));
    return false;
}

void RigheInAttesa::accoda(RigaInAttesa riga) {
    if (coda_.empty()) RegErrore(0, 0, 0, QStringLiteral("righe in attesa ") + nome_);
    coda_.push_back(std::move(riga));
    ++attese_;
}

bool RigheInAttesa::riprova() {
    if (coda_.empty()) return true;
    // The clamp keeps the erase below within the queue whatever count the writer returns; without
    // a batch writer every row stays.
    const int scritte = lotto_ ? std::clamp(lotto_(coda_), 0, int(coda_.size())) : 0;
    coda_.erase(coda_.begin(), coda_.begin() + scritte);
    if (!coda_.empty()) return false;
    RegErrore(0, 0, attese_, QStringLiteral("righe scritte ") + nome_);
    attese_ = 0;
    return true;
}

std::deque<RigaInAttesa> RigheInAttesa::togli() {
    std::deque<RigaInAttesa> r;
    r.swap(coda_);
    attese_ = 0;
    return r;
}

} // namespace korb
