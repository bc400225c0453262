/*
 * Builds a service message as "Q", five fixed-width fields and the data; the fields follow in the
 * order servId, numero, codice, primo, secondo, not that of the parameters.
 */
#include "base/MessaggiServizio.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"

#include <QString>

namespace korb {

QByteArray CreaMsgServizio(int16_t codice, int16_t servId, int16_t numero, int16_t primo, int16_t secondo,
                           const QByteArray& dati) {
    const QByteArray parti[] = {CifreFisse(servId, 2), CifreFisse(numero, 2), CifreFisse(codice, 3),
                                CifreFisse(primo, 2), CifreFisse(secondo, 3)};
    // One empty field makes the whole result empty, so callers must test for that before using it.
    for (const QByteArray& p : parti)
        if (p.isEmpty()) {
            RegErrore(0, 0, 0, QStringLiteral("CreaMsgServizio: a value does not fit its field (code %1)").arg(codice));
            return {};
        }
    return "Q" + parti[0] + parti[1] + parti[2] + parti[3] + parti[4] + dati;
}

} // namespace korb
