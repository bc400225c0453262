/*
 * Keeps one state record per key, in step with the key table, and passes the command waits on to
 * AtteseComandi. The table reports changes through ChiaveAzzerata and ChiaviSvuotate, which reset,
 * add or drop records. Keys count from 1 and records from 0, so each access checks the key and
 * then uses k - 1.
 */
#include "events/StatiChiavi.h"

#include "base/RegErrore.h"
#include "events/ClassiEventi.h"

#include <algorithm>

namespace korb {

StatiChiavi::StatiChiavi(TabellaChiavi& chiavi, AtteseComandi& attese) : chiavi_(&chiavi), attese_(attese) {
    stati_.resize(size_t(std::max<int>(chiavi.NumChiavi(), 0)));
    chiavi.Iscrivi(*this);
}

// Built without a key table, there are no records until ChiaveAzzerata creates them, and the
// destructor has nothing to unsubscribe from.
StatiChiavi::StatiChiavi(AtteseComandi& attese) : attese_(attese) {}

StatiChiavi::~StatiChiavi() {
    if (chiavi_) chiavi_->Disiscrivi(*this);
}

// The pointer refers to the stored record itself, so it must not be kept across a change of the
// key table; callers must handle null for an unknown key.
StatoChiave* StatiChiavi::stato(int k) {
    if (esiste(k)) return &stati_[size_t(k - 1)];
    RegErrore(0, 0, 9, QStringLiteral("ListaChiavi"));
    return nullptr;
}

const StatoChiave* StatiChiavi::stato(int k) const { return const_cast<StatiChiavi*>(this)->stato(k); }

void StatiChiavi::AvviaAttesa(int16_t k, int16_t tipo, int16_t invii) { attese_.AvviaAttesa(k, tipo, invii); }
void StatiChiavi::FineAttesa(int16_t k, int16_t tipo) { attese_.FineAttesa(k, tipo); }
void StatiChiavi::FineAttese(int16_t k) {
    for (int16_t tipo : TipiAttesa) attese_.FineAttesa(k, tipo);
}
int16_t StatiChiavi::Attesa(int16_t k, int16_t tipo) const { return attese_.Attesa(k, tipo); }

bool StatiChiavi::StatoPendente(int16_t k) const { return esiste(k) && IsStatoPendente(stati_[size_t(k - 1)]) != 0; }

// Only types 4 to 7 have a flag here; another type, or an unknown key, answers false without
// logging.
bool StatiChiavi::EventoAttivo(int16_t k, int16_t tipo) const {
    if (!esiste(k)) return false;
    const StatoChiave& s = stati_[size_t(k - 1)];
    switch (tipo) {
    case 4: return s.Evento4 != 0;
    case 5: return s.Evento5 != 0;
    case 6: return s.Evento6 != 0;
    case 7: return s.Evento7 != 0;
    default: return false;
    }
}

int16_t StatiChiavi::ContaRipristino10(int16_t k) const {
    return esiste(k) ? stati_[size_t(k - 1)].ContaRipristino10 : int16_t(0);
}

void StatiChiavi::StatoDaRileggere(int16_t k) {
    if (esiste(k)) stati_[size_t(k - 1)].UltimoStato2 = QByteArrayLiteral("yyyyy");
}

void StatiChiavi::ChiaveAzzerata(int16_t k) {
    if (k < 1 || k > MaxChiavi) {
        RegErrore(0, 0, 9, QStringLiteral("StatiChiavi: key %1 is not an index of the key table").arg(k));
        return;
    }
    // Grows but never shrinks: with 3 records, key 6 makes 6, and keys 4 and 5 get default states.
    if (stati_.size() < size_t(k)) stati_.resize(size_t(k));
    stati_[size_t(k - 1)] = StatoChiave{};
}

void StatiChiavi::ChiaviSvuotate() { stati_.clear(); }

} // namespace korb
