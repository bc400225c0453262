#include "platform/PortaSerialeReale.h"

#include "platform/Impostazioni.h"

#include <QFile>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace korb {

PortaSerialeReale::PortaSerialeReale(int numero, const Impostazioni& impostazioni) : PortaSeriale(numero) {
    if (numero >= 1) dispositivo_ = impostazioni.PortaSeriale(numero).trimmed();
}

PortaSerialeReale::~PortaSerialeReale() { chiudi(); }

Esito PortaSerialeReale::erroreDispositivo(int32_t codice, const QString& cosa) {
    const Esito e = Esito::errore(codice, QStringLiteral("%1: %2: %3").arg(nome(), cosa, porta_.errorString()));
    porta_.clearError();
    return segnala(e);
}

Esito PortaSerialeReale::apri() {
    if (aperta()) return segnala(Esito::errore(codici::PortaGiaAperta, nome() + QStringLiteral(": already open")));
    if (numero() < 1)
        return segnala(Esito::errore(codici::PortaNonDisponibile,
                                     QStringLiteral("serial port %1 does not exist").arg(numero())));
    if (dispositivo_.isEmpty())
        return segnala(Esito::errore(codici::PortaNonDisponibile,
                                     QStringLiteral("serial port %1 has no device set").arg(numero())));

    porta_.setPortName(dispositivo_);
    // Bounded, so that a line flooded with noise holds a few KiB, not what the noise sent.
    porta_.setReadBufferSize(LimiteLettura);
    if (!porta_.open(QIODevice::ReadWrite)) {
        // QSerialPort reports a lock held by someone else, a device busy under TIOCEXCL and
        // a device we may not open all as PermissionError; only the last one fails access().
        // A bare name is a device under /dev, as QSerialPort reads it.
        const bool relativo = !dispositivo_.startsWith(QLatin1Char('/')) && !dispositivo_.startsWith(QLatin1String("./")) &&
                              !dispositivo_.startsWith(QLatin1String("../"));
        const QByteArray percorso = QFile::encodeName(relativo ? QStringLiteral("/dev/") + dispositivo_ : dispositivo_);
        if (porta_.error() == QSerialPort::PermissionError && ::access(percorso.constData(), R_OK | W_OK) == 0)
            return erroreDispositivo(codici::PortaGiaAperta, QStringLiteral("held by another program"));
        return erroreDispositivo(codici::PortaNonDisponibile, QStringLiteral("cannot be opened"));
    }
    if (Esito e = applicaParametri(parametri_); !e) {
        porta_.close();
        return segnala(e);
    }
    if (Esito e = applicaDTR(); !e) {
        porta_.close();
        return e;
    }
    return {};
}

void PortaSerialeReale::chiudi() {
    if (porta_.isOpen()) porta_.close();
    porta_.clearError();
}

Esito PortaSerialeReale::applicaParametri(const ParametriSeriale& p) {
    using P = ParametriSeriale;
    QSerialPort::Parity parita = QSerialPort::NoParity;
    switch (p.parita) {
    case P::Parita::Nessuna: parita = QSerialPort::NoParity; break;
    case P::Parita::Pari: parita = QSerialPort::EvenParity; break;
    case P::Parita::Dispari: parita = QSerialPort::OddParity; break;
    case P::Parita::Mark: parita = QSerialPort::MarkParity; break;
    case P::Parita::Space: parita = QSerialPort::SpaceParity; break;
    }
    // termios has no 1.5 stop bits: with 5 data bits the UART sends 1.5 when asked for two.
    const QSerialPort::StopBits stop = p.bitStop == P::BitStop::Uno ? QSerialPort::OneStop : QSerialPort::TwoStop;
    // Each setting is tried, so that one refused does not keep the others from the device.
    bool ok = porta_.setBaudRate(p.baud);
    ok = porta_.setDataBits(QSerialPort::DataBits(p.bitDati)) && ok;
    ok = porta_.setParity(parita) && ok;
    ok = porta_.setStopBits(stop) && ok;
    ok = porta_.setFlowControl(QSerialPort::NoFlowControl) && ok;
    if (ok) return {};
    // The kernel keeps a pseudo-terminal at 8 data bits without parity whatever is asked; as
    // there is no wire, that is no fault of the port.
    if (pseudoTerminale()) {
        porta_.clearError();
        return {};
    }
    return erroreDispositivo(codici::ImpostazioniNonValide, QStringLiteral("settings refused by the device"));
}

bool PortaSerialeReale::pseudoTerminale() const {
    struct stat st {};
    if (::fstat(int(porta_.handle()), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned int m = major(st.st_rdev);
    return m >= 136 && m <= 143;   // Unix98 pseudo-terminal slaves
}

Esito PortaSerialeReale::applicaDTR() {
    if (porta_.setDataTerminalReady(dtr_)) return {};
    // A pseudo-terminal has no modem lines: the ioctl fails with ENOTTY, which Qt reports as
    // an unsupported operation. The port itself is fine.
    if (porta_.error() == QSerialPort::UnsupportedOperationError) {
        porta_.clearError();
        return {};
    }
    return erroreDispositivo(codici::ErrorePorta, QStringLiteral("DTR cannot be set"));
}

Esito PortaSerialeReale::impostaDTR(bool acceso) {
    dtr_ = acceso;
    return aperta() ? applicaDTR() : Esito{};
}

void PortaSerialeReale::riempi() {
    if (!porta_.waitForReadyRead(0)) porta_.clearError();   // nothing waiting, or a read error
}

int PortaSerialeReale::byteInAttesa() {
    if (!aperta()) return 0;
    if (porta_.bytesAvailable() == 0) riempi();
    return int(porta_.bytesAvailable());
}

int PortaSerialeReale::leggiByte() {
    if (!aperta()) return -1;
    if (porta_.bytesAvailable() == 0) riempi();
    char c = 0;
    return porta_.getChar(&c) ? int(uint8_t(c)) : -1;
}

QByteArray PortaSerialeReale::leggiTutto() {
    if (!aperta()) return {};
    riempi();
    return porta_.readAll();
}

int64_t PortaSerialeReale::scartaIngresso() {
    if (!aperta()) return 0;
    int64_t n = porta_.bytesAvailable();
    int nelDispositivo = 0;
    if (::ioctl(int(porta_.handle()), FIONREAD, &nelDispositivo) == 0 && nelDispositivo > 0) n += nelDispositivo;
    porta_.clear(QSerialPort::Input);   // the read buffer and the device's input queue
    porta_.clearError();
    return n;
}

Esito PortaSerialeReale::scrivi(const QByteArray& dati) {
    if (!aperta()) return segnala(Esito::errore(codici::PortaNonAperta, nome() + QStringLiteral(": not open")));
    if (porta_.write(dati) != dati.size()) return erroreDispositivo(codici::ErrorePorta, QStringLiteral("write failed"));
    while (porta_.bytesToWrite() > 0 && porta_.waitForBytesWritten(0)) {
    }
    if (porta_.error() == QSerialPort::WriteError || porta_.error() == QSerialPort::ResourceError)
        return erroreDispositivo(codici::ErrorePorta, QStringLiteral("write failed"));
    porta_.clearError();
    return {};
}

} // namespace korb
