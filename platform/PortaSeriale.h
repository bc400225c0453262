#pragma once
// A serial port as the line services use it: numbered ports, a settings text such as
// "9600,n,8,1", bytes waiting, one byte per read, writes and DTR. Every call returns at once:
// the line handlers run inside timer ticks of the one UI thread and poll the port, so a port
// must see bytes that arrived even when the event loop has not run since the last call.
// Data is bytes, never text. Failures are values; the last one is also kept. What a port holds
// of the bytes received and not read is bounded (LimiteLettura): the rest waits in the device.
//
// PortaSerialeReale is the port over a device, PortaSerialeFinta the in-memory stand-in of
// the tests.
#include "platform/Esito.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

// The parameters of a settings text "baud,parity,data bits,stop bits".
struct ParametriSeriale {
    enum class Parita { Nessuna, Pari, Dispari, Mark, Space };
    enum class BitStop { Uno, UnoEMezzo, Due };

    int32_t baud = 9600;
    Parita parita = Parita::Nessuna;
    int bitDati = 8;
    BitStop bitStop = BitStop::Uno;

    // Reads a settings text: baud a positive number; parity one of n, e, o, m, s in either
    // case; data bits 5 to 8; stop bits 1, 1.5 or 2. Blanks around each field are ignored.
    // As on the classic UART, 1.5 stop bits go only with 5 data bits and 2 only with 6 to 8.
    // A text that does not read leaves `fuori` unchanged and gives ImpostazioniNonValide.
    static Esito leggi(const QString& testo, ParametriSeriale& fuori);

    bool operator==(const ParametriSeriale&) const = default;
};

class PortaSeriale {
public:
    static constexpr int LimiteLettura = 16384;   // bytes the port reads ahead of its reader

    explicit PortaSeriale(int numero) : numero_(numero) {}
    virtual ~PortaSeriale() = default;
    PortaSeriale(const PortaSeriale&) = delete;
    PortaSeriale& operator=(const PortaSeriale&) = delete;

    int numero() const { return numero_; }
    virtual QString dispositivo() const = 0;

    // Checks and keeps a settings text; on an open port it applies it at once. A text that
    // does not read changes nothing (an open port goes on with the old parameters); a text
    // that reads but the device refuses closes the port. Default "9600,n,8,1".
    Esito impostaParametri(const QString& testo);
    Esito impostaParametri(const QByteArray& testo);   // Latin-1
    const ParametriSeriale& parametri() const { return parametri_; }

    // Opens the port with the kept parameters and DTR state, raw 8-bit, no flow control.
    // On failure the port stays closed. Opening an open port gives PortaGiaAperta and
    // leaves it open.
    virtual Esito apri() = 0;
    virtual void chiudi() = 0;
    virtual bool aperta() const = 0;

    // Bytes received and not read yet; 0 when closed.
    virtual int byteInAttesa() = 0;
    // The next received byte, 0..255, or -1 when none is waiting.
    virtual int leggiByte() = 0;
    // Every received byte not read yet.
    virtual QByteArray leggiTutto() = 0;
    // Throws away every received byte not read yet, also those the device still holds; how
    // many there were (as far as the device tells). 0 when closed.
    virtual int64_t scartaIngresso() = 0;
    // Queues the bytes for sending and sends what the device takes now; the rest goes out
    // from the event loop. PortaNonAperta on a closed port.
    virtual Esito scrivi(const QByteArray& dati) = 0;

    // DTR on or off. Kept while the port is closed and applied when it opens (on by default).
    // A device without modem lines (a pseudo-terminal) ignores it without error.
    virtual Esito impostaDTR(bool acceso) = 0;
    bool DTR() const { return dtr_; }

    // The last failure of any operation, until azzeraErrore.
    const Esito& ultimoErrore() const { return ultimoErrore_; }
    void azzeraErrore() { ultimoErrore_ = {}; }

protected:
    // Applies parameters to the open port.
    virtual Esito applicaParametri(const ParametriSeriale& p) = 0;
    // Keeps `e` as the last error when it is one, and returns it.
    Esito segnala(Esito e);
    QString nome() const;   // "serial port <n> (<device>)" for error texts

    ParametriSeriale parametri_;
    bool dtr_ = true;

private:
    int numero_;
    Esito ultimoErrore_;
};

} // namespace korb
