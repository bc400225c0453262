/*
 * Writes log entries and swallows whatever the log throws, so that Passi can report a pending
 * error from its destructor.
 */
#include "base/RegErrore.h"

#include "platform/Log.h"

namespace korb {

void RegErrore(int16_t tipo, int16_t messaggio, int32_t numero, const QString& testo) {
    try {
        Log::istanza().Scrivi(tipo, messaggio, numero, testo);
    } catch (...) {
    }
}

void Passi::registra() {
    if (!fallito_) return;
    RegErrore(0, messaggio_, ultimo_.numero, testo_);
    annulla();
}

} // namespace korb
