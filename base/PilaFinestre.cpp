/*
 * Keeps window ids and keys in two parallel lists of which only the first conta_ entries are live.
 * A key exists twice: as stored in the entry at push, and as the window's own variable, read and
 * set through its registered callbacks. Closing a window removes its entry and then tries the ones
 * below, from the top down.
 */
#include "base/PilaFinestre.h"

namespace korb {

int16_t PilaFinestre::id(int16_t p) const { return p >= 1 && p <= conta_ ? ids_[p - 1] : -1; }
int16_t PilaFinestre::chiave(int16_t p) const { return p >= 1 && p <= conta_ ? chiavi_[p - 1] : -1; }

int16_t PilaFinestre::chiaveVariabile(int16_t id) const {
    auto it = finestre_.find(id);
    return it != finestre_.end() && it->second.chiave ? it->second.chiave() : int16_t(-1);
}

int16_t PilaFinestre::PushFinestra(int16_t id, int16_t chiave) {
    // The lists never shrink: a slot freed by TogliFinestra is reused, and they grow only at a new
    // greatest depth.
    if (conta_ >= ids_.size()) {
        ids_.append(-1);
        chiavi_.append(-1);
    }
    ++conta_;
    ids_[conta_ - 1] = id;
    chiavi_[conta_ - 1] = chiave;
    if (chiave == -1) {
        // The search reads the windows' variables, starting with the entry just pushed. If window
        // 1 holds key 4 and window 3 holds -1, pushing 3 with -1 stores 4 and sets window 3's
        // variable to 4.
        chiavi_[conta_ - 1] = MappaFinestraTop();
        ImpostaMappaFinestra(id);
    }
    return chiavi_[conta_ - 1];
}

void PilaFinestre::TogliFinestra() {
    if (conta_ < 1) return;
    ids_[conta_ - 1] = -1;
    chiavi_[conta_ - 1] = -1;
    --conta_;
}

void PilaFinestre::PopFinestra() {
    TogliFinestra();
    AttivaFinestraTop();
}

namespace {
// The ids that stand for a window; any other id on the stack activates nothing.
bool IdDiFinestra(int16_t id) { return (id >= 1 && id <= 7) || (id >= 9 && id <= 14) || (id >= 17 && id <= 22); }
} // namespace

void PilaFinestre::AttivaFinestraTop() {
    // Stale entries are dropped one by one until a window takes the focus or none is left.
    while (conta_ > 0) {
        const int16_t top = ids_[conta_ - 1];
        // Such an entry stays on the stack and ends the search, so nothing below it is activated.
        if (!IdDiFinestra(top)) return;
        auto it = finestre_.find(top);
        bool riuscito = false;
        try {
            // A missing registration, an empty callback, false and an exception all count as
            // failure.
            riuscito = it != finestre_.end() && it->second.attiva && it->second.attiva();
        } catch (...) {
            riuscito = false;
        }
        if (riuscito) return;
        TogliFinestra();
    }
}

int16_t PilaFinestre::MappaFinestraTop() const {
    for (int16_t p = conta_; p >= 1; --p) {
        const int16_t k = chiaveVariabile(ids_[p - 1]);
        if (k != -1) return k;
    }
    return -1;
}

void PilaFinestre::ImpostaMappaFinestra(int16_t id) {
    auto it = finestre_.find(id);
    if (it != finestre_.end() && it->second.impostaChiave) it->second.impostaChiave(MappaFinestraTop());
}

// Looks at the keys stored at push, whereas MappaFinestraTop asks the windows for their current
// ones.
int16_t PilaFinestre::IndiceFinestraValida() const {
    for (int16_t p = conta_; p >= 1; --p)
        if (chiavi_[p - 1] != -1) return p;
    return -1;
}

} // namespace korb
