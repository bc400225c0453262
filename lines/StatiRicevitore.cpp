/*
 * Keeps one entry per key in a deque that grows only through the non-const stato(). Queries, the
 * end of a wait and the reset of a key never add entries, so a key beyond the table reads as the
 * initial state. Start, end and query of a pending command all pick their counter through
 * contatore(), and a type it doesn't know is ignored or reads as 0.
 */
#include "lines/StatiRicevitore.h"

#include "base/RegErrore.h"

namespace korb {

int16_t* StatoChiaveRicevitore::contatore(int16_t tipo) {
    switch (tipo) {
    case 20: return &Attesa20;
    case 4: return &Attesa4;
    case 5: return &Attesa5;
    case 6: return &Attesa6;
    case 7: return &Attesa7;
    default: return nullptr;
    }
}

int16_t StatoChiaveRicevitore::attesa(int16_t tipo) const {
    // The cast lets the const query share the switch; nothing is written through the pointer.
    const int16_t* c = const_cast<StatoChiaveRicevitore*>(this)->contatore(tipo);
    return c ? *c : int16_t(0);
}

StatoChiaveRicevitore* StatiRicevitore::stato(int16_t k) {
    if (k < 1 || k > MaxChiavi) {
        RegErrore(0, 0, 9, QStringLiteral("StatiRicevitore: key %1 is not an index of the key table").arg(k));
        return nullptr;
    }
    // Entries below k are created too: key 5 on an empty table makes five, and its own sits at
    // index 4.
    if (stati_.size() < size_t(k)) stati_.resize(size_t(k));
    return &stati_[size_t(k - 1)];
}

const StatoChiaveRicevitore& StatiRicevitore::stato(int16_t k) const {
    static const StatoChiaveRicevitore iniziale;
    return k >= 1 && size_t(k) <= stati_.size() ? stati_[size_t(k - 1)] : iniziale;
}

void StatiRicevitore::AvviaAttesa(int16_t k, int16_t tipo, int16_t invii) {
    if (StatoChiaveRicevitore* s = stato(k))
        if (int16_t* a = s->contatore(tipo)) *a = invii;
}

void StatiRicevitore::FineAttesa(int16_t k, int16_t tipo) {
    // A key without an entry has nothing pending.
    if (k < 1 || size_t(k) > stati_.size()) return;
    if (int16_t* a = stati_[size_t(k - 1)].contatore(tipo)) *a = 0;
}

int16_t StatiRicevitore::Attesa(int16_t k, int16_t tipo) const {
    return stato(k).attesa(tipo);
}

void StatiRicevitore::ChiaveAzzerata(int16_t k) {
    if (k >= 1 && size_t(k) <= stati_.size()) stati_[size_t(k - 1)] = StatoChiaveRicevitore{};
}

// Pointers obtained from stato() are invalid after this.
void StatiRicevitore::ChiaviSvuotate() { stati_.clear(); }

} // namespace korb
