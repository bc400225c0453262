#pragma once
// The serial port over a device, through QSerialPort. Port n is the device of the setting
// PortaSeriale<n> (default /dev/ttyS<n-1>); tests point it at a pseudo-terminal.
//
// QSerialPort fills its read buffer and empties its write buffer from socket notifiers, that
// is from the event loop. The line handlers poll between two ticks with no guarantee that
// the loop ran, so this class pulls from the device itself with zero-timeout waits: a read
// that finds the buffer empty polls the device once, a write sends what the device takes now.
// Opening takes QSerialPort's lock file and TIOCEXCL, so a port that another program (or
// another instance here) holds fails to open. On a pseudo-terminal, which has no wire, DTR
// and the data bits and parity that the kernel does not take are ignored without error.
#include "platform/PortaSeriale.h"

#include <QSerialPort>

namespace korb {

class Impostazioni;

class PortaSerialeReale : public PortaSeriale {
public:
    // Reads the device path of port `numero` now; a number below 1 has no device.
    PortaSerialeReale(int numero, const Impostazioni& impostazioni);
    ~PortaSerialeReale() override;

    QString dispositivo() const override { return dispositivo_; }

    Esito apri() override;
    void chiudi() override;
    bool aperta() const override { return porta_.isOpen(); }
    int byteInAttesa() override;
    int leggiByte() override;
    QByteArray leggiTutto() override;
    int64_t scartaIngresso() override;
    Esito scrivi(const QByteArray& dati) override;
    Esito impostaDTR(bool acceso) override;

protected:
    Esito applicaParametri(const ParametriSeriale& p) override;

private:
    void riempi();        // pulls what the device holds into the read buffer
    Esito applicaDTR();
    bool pseudoTerminale() const;
    Esito erroreDispositivo(int32_t codice, const QString& cosa);

    QString dispositivo_;
    QSerialPort porta_;
};

} // namespace korb
