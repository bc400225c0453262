#pragma once
// Log entries that a broken or hostile peer could repeat without end (a bad frame start, a
// failed checksum, bytes thrown away), cut down to one entry per kind per interval. The first
// occurrence of a kind is written at once; the ones after it, until the interval has passed,
// are only counted, and the count goes into one entry when the interval ends:
//   "<kind>: <n> more in the last <s> s[, <q> in all]"
// The count is written by the first occurrence after the interval, or by Scarica, which the
// owner calls on its ticks so that the count of a burst does not wait for the next burst.
// A kind is a text the caller chooses, naming the line or port it belongs to.
#include "platform/Orologio.h"

#include <QString>
#include <cstdint>
#include <map>

namespace korb {

class RegistroLimitato {
public:
    static constexpr int64_t IntervalloPredefinito = 60000;   // ms

    explicit RegistroLimitato(const Orologio& orologio = Orologio::sistema(),
                              int64_t intervalloMs = IntervalloPredefinito)
        : orologio_(&orologio), intervallo_(intervalloMs) {}

    // One occurrence of `tipo`, standing for `quantita` things (bytes, frames) when that
    // matters; `testo` is what the entry says when it is written now.
    void Scrivi(const QString& tipo, const QString& testo, int64_t quantita = 1);
    // Writes the counts whose interval has ended.
    void Scarica();

    // Occurrences and quantity of a kind since it was first seen (tests, diagnostics).
    int64_t Volte(const QString& tipo) const;
    int64_t Quantita(const QString& tipo) const;

    void ImpostaOrologio(const Orologio& orologio) { orologio_ = &orologio; }

private:
    struct Voce {
        int64_t inizio = 0;          // start of the current interval, ms
        int64_t taciute = 0;         // occurrences counted and not written
        int64_t quantitaTaciuta = 0;
        int64_t volte = 0, quantita = 0;
    };
    void riassumi(const QString& tipo, Voce& v, int64_t adesso);

    const Orologio* orologio_;
    int64_t intervallo_;
    std::map<QString, Voce> voci_;
};

} // namespace korb
