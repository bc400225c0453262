#pragma once
// The framing of our own between the direct-link and panel-family components and their
// device on the line's serial port (9600 baud, 8 data bits, no parity, 1 stop bit):
//
//   0x02  kind  length-high  length-low  data...  check  0x03
//
// kind 'R' is a record from the device, 'C' a command from the system; length is the number
// of data bytes, 0..1024; check is the XOR of kind, the two length bytes and every data byte.
// The data is the record or command unchanged, any byte value, so nothing is escaped: a
// reader looks for 0x02, waits for the whole frame and checks its length, its end byte and
// its check. A frame that fails any of them is dropped and the reader starts again from the
// byte after its 0x02; bytes before a 0x02 are skipped.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

namespace korb {

constexpr char TramaRecord = 'R';
constexpr char TramaComando = 'C';
constexpr int MassimoDatiSeriale = 1024;

// The frame of `dati`; empty when the data is longer than 1024 bytes.
QByteArray CodificaTramaSeriale(char tipo, QByteArrayView dati);

// What a reader dropped: bytes outside any frame, or the start byte of a frame that announced
// too many data bytes or failed its check or end byte (with the data length it announced).
struct ScartoSeriale {
    enum class Tipo { FuoriTrama, TroppiDati, ControlloErrato };
    Tipo tipo = Tipo::FuoriTrama;
    qsizetype byte = 0;        // bytes skipped (FuoriTrama), 1 otherwise
    int annunciati = 0;        // the data length the frame announced
    QString testo() const;     // as a log entry says it
    QString nomeTipo() const;  // the kind alone, for entries cut down by kind
    bool operator==(const ScartoSeriale&) const = default;
};

class LettoreTrameSeriali {
public:
    void aggiungi(QByteArrayView byte) { buffer_.append(byte.data(), byte.size()); }
    // The next whole frame: true with `tipo` and `dati` set; false when none is complete yet.
    // What is dropped on the way is appended to `scarti`, in order.
    bool prossima(char& tipo, QByteArray& dati, QList<ScartoSeriale>& scarti);
    qsizetype inSospeso() const { return buffer_.size(); }

private:
    QByteArray buffer_;
};

class RegistroLimitato;

// Logs what a reader dropped through `avvisi` (one entry per kind of fault, `chi` naming the
// port or line first) and gives `traccia` one line per kind with its count.
void AnnotaScarti(const QList<ScartoSeriale>& scarti, const QString& chi, RegistroLimitato& avvisi,
                  const std::function<void(const QString&)>& traccia);

} // namespace korb
