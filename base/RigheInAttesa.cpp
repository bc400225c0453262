#include "base/RigheInAttesa.h"

#include "base/RegErrore.h"

namespace korb {

bool RigheInAttesa::scrivi(RigaInAttesa riga) {
    if (coda_.empty() && scrittore_ && scrittore_(riga)) return true;
    if (coda_.empty()) {
        RegErrore(0, 0, 0, QStringLiteral("righe in attesa ") + nome_);
        coda_.push_back(std::move(riga));
        attese_ = 1;
        return false;
    }
    coda_.push_back(std::move(riga));
    ++attese_;
    riprova();
    return coda_.empty();
}

bool RigheInAttesa::riprova() {
    if (coda_.empty()) return true;
    while (!coda_.empty() && scrittore_ && scrittore_(coda_.front())) coda_.pop_front();
    if (!coda_.empty()) return false;
    RegErrore(0, 0, attese_, QStringLiteral("righe scritte ") + nome_);
    attese_ = 0;
    return true;
}

} // namespace korb
