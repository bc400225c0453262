#pragma once
// The frames of the network links (clsLinkRete). Inside the encrypted connection every
// message travels in one frame:
//
//   4 bytes   length of what follows (type byte + data), big-endian, 1..65536
//   1 byte    type: 0 message, 1 heartbeat, 2 closing
//   n bytes   the message bytes, unchanged; a heartbeat and a closing carry none
//
// so a message may hold any byte value and at most 65535 bytes (a frame is at most 64 KiB
// after its length). A reader refuses a length above 64 KiB as soon as the four length
// bytes are in, without waiting for a body that could fill the memory.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace korb {

enum class TipoTrama : uint8_t { Messaggio = 0, Battito = 1, Chiusura = 2 };

constexpr int MassimoTrama = 65536;              // length field limit: type byte + data
constexpr int MassimoDatiTrama = MassimoTrama - 1;

// The frame of `dati`; empty when the data does not fit, or when a heartbeat or a closing
// is given data.
QByteArray CodificaTrama(TipoTrama tipo, QByteArrayView dati = {});

// Cuts a byte stream into frames. Bytes are added as they arrive; `prossima` hands out one
// frame at a time. After an error the stream cannot be trusted any more: the caller drops
// the connection, and `azzera` prepares the reader for the next one.
// Why a message that arrived on a link is refused; empty when it is taken. Only service
// messages ("Q" + sender IdHi(2) + IdLo(2) + code(3) ...) are checked: one is refused when it
// comes from a panel on a TCP/TTV station, when its code is one only the link component makes
// (107 to 112, 115, 401 to 406, read as a number from positions 6-8), or when its sender
// fields are not the two-digit IdHi and IdLo of the peer.
QString RifiutoMessaggio(QByteArrayView messaggio, bool daPannello, int16_t idHi, int16_t idLo);

class LettoreTrame {
public:
    enum class Lettura { Trama, Incompleta, Errata };

    void aggiungi(QByteArrayView byte);
    // Trama: `tipo` and `dati` hold the next frame. Incompleta: more bytes are needed.
    // Errata: the stream is broken; `errore` says how.
    Lettura prossima(TipoTrama& tipo, QByteArray& dati, QString& errore);

    // Bytes of a frame begun and not finished.
    qsizetype inSospeso() const { return buffer_.size() - inizio_; }
    void azzera();

private:
    QByteArray buffer_;
    qsizetype inizio_ = 0;
};

} // namespace korb
