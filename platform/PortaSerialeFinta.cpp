/*
 * Plays a serial port in memory: reads take bytes from ingresso_, writes are appended to scritto_,
 * and both need a successful apri first. DTR changes are recorded whether the port is open or
 * closed.
 */
#include "platform/PortaSerialeFinta.h"

namespace korb {

Esito PortaSerialeFinta::apri() {
    if (aperta_) return segnala(Esito::errore(codici::PortaGiaAperta, nome() + QStringLiteral(": already open")));
    if (!erroreApertura_.ok()) return segnala(erroreApertura_);
    aperta_ = true;
    ++aperture_;
    return {};
}

int PortaSerialeFinta::leggiByte() {
    if (!aperta_ || ingresso_.isEmpty()) return -1;
    // Made unsigned first, so a received 0xFF gives 255 and is not taken for the -1 of an empty
    // port.
    const int b = uint8_t(ingresso_.front());
    ingresso_.remove(0, 1);
    return b;
}

QByteArray PortaSerialeFinta::leggiTutto() {
    if (!aperta_) return {};
    return std::exchange(ingresso_, {});
}

int64_t PortaSerialeFinta::scartaIngresso() {
    if (!aperta_) return 0;
    return std::exchange(ingresso_, {}).size();
}

Esito PortaSerialeFinta::scrivi(const QByteArray& dati) {
    if (!aperta_) return segnala(Esito::errore(codici::PortaNonAperta, nome() + QStringLiteral(": not open")));
    scritto_ += dati;
    return {};
}

Esito PortaSerialeFinta::impostaDTR(bool acceso) {
    dtr_ = acceso;
    cambiDTR_.append(acceso);
    return {};
}

} // namespace korb
