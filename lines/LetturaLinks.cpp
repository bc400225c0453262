/*
 * Both readers build on the inherited one-argument testo, whose empty optional marks a Null
 * column.
 */
#include "lines/LetturaLinks.h"

#include "base/Routine.h"
#include "platform/Impostazioni.h"

namespace korb {

bool LetturaLinks::testo(const char* campo, QString& destinazione, bool taglia) {
    const std::optional<QString> s = testo(campo);
    if (!s) return false;
    destinazione = taglia ? s->trimmed() : *s;
    return true;
}

QString LetturaLinks::chiave(const char* campo, const Impostazioni& impostazioni) {
    const std::optional<QString> s = testo(campo);
    // Only the stored key is decoded; the default is returned as the settings give it.
    return s ? DecodificaPassword(*s) : impostazioni.ChiaveLinkPredefinita();
}

} // namespace korb
