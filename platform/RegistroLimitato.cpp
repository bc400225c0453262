/*
 * Looks up each occurrence's kind in a map and either writes it through Log or adds it to that
 * kind's pending counts. Scrivi and Scarica both flush those counts through riassumi, which zeroes
 * them but leaves moving the interval's start to its caller. Entries are not removed, so the map
 * grows with the number of distinct kinds.
 */
#include "platform/RegistroLimitato.h"

#include "platform/Log.h"

namespace korb {

void RegistroLimitato::riassumi(const QString& tipo, Voce& v, int64_t adesso) {
    if (v.taciute > 0) {
        // Adding 999 rounds the elapsed time up to whole seconds: 60000 ms gives 60, 60001 ms
        // gives 61.
        QString t = QStringLiteral("%1: %2 more in the last %3 s").arg(tipo).arg(v.taciute).arg((adesso - v.inizio + 999) / 1000);
        if (v.quantitaTaciuta != v.taciute) t += QStringLiteral(", %1 in all").arg(v.quantitaTaciuta);
        Log::istanza().Scrivi(0, 0, 0, t);
    }
    v.taciute = 0;
    v.quantitaTaciuta = 0;
}

void RegistroLimitato::Scrivi(const QString& tipo, const QString& testo, int64_t quantita) {
    const int64_t adesso = orologio_->millisecondi();
    auto [it, nuova] = voci_.try_emplace(tipo);
    Voce& v = it->second;
    ++v.volte;
    v.quantita += quantita;
    // A new entry has `inizio` 0, so `nuova` must be tested too: otherwise a clock still below one
    // interval would silence a kind's first occurrence.
    if (!nuova && adesso - v.inizio < intervallo_) {
        ++v.taciute;
        v.quantitaTaciuta += quantita;
        return;
    }
    // A new interval: what the last one counted, then this occurrence in full.
    riassumi(tipo, v, adesso);
    // Moved only after riassumi, which measures the elapsed time from the old start.
    v.inizio = adesso;
    Log::istanza().Scrivi(0, 0, 0, testo);
}

void RegistroLimitato::Scarica() {
    const int64_t adesso = orologio_->millisecondi();
    for (auto& [tipo, v] : voci_)
        if (v.taciute > 0 && adesso - v.inizio >= intervallo_) {
            riassumi(tipo, v, adesso);
            // The next occurrence opens a new interval and is written in full.
            v.inizio = adesso - intervallo_;
        }
}

int64_t RegistroLimitato::Volte(const QString& tipo) const {
    const auto it = voci_.find(tipo);
    return it == voci_.end() ? 0 : it->second.volte;
}

int64_t RegistroLimitato::Quantita(const QString& tipo) const {
    const auto it = voci_.find(tipo);
    return it == voci_.end() ? 0 : it->second.quantita;
}

} // namespace korb
