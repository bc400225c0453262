/*
 * Builds length-prefixed frames, cuts them back out of a byte stream, and checks the sender and
 * code of service messages. LettoreTrame appends incoming bytes to one buffer and moves inizio_
 * past each frame handed out. Callers repeat prossima until it stops returning Trama, since one
 * arrival may complete several frames.
 */
#include "platform/TramaRete.h"

#include "platform/Numeri.h"

#include <algorithm>

namespace korb {

QByteArray CodificaTrama(TipoTrama tipo, QByteArrayView dati) {
    if (dati.size() > MassimoDatiTrama) return {};
    if (tipo != TipoTrama::Messaggio && !dati.isEmpty()) return {};
    // The length counts the type byte but not itself: 300 data bytes give 301, sent as 00 00 01
    // 2D, in a frame of 305 bytes.
    const quint32 n = quint32(dati.size() + 1);
    QByteArray t;
    t.reserve(int(n) + 4);
    t.append(char((n >> 24) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
    t.append(char(uint8_t(tipo)));
    t.append(dati.data(), dati.size());
    return t;
}

QString RifiutoMessaggio(QByteArrayView m, bool daPannello, int16_t idHi, int16_t idLo) {
    if (!m.startsWith('Q')) return {};
    if (daPannello) return QStringLiteral("a panel station sends no service message");
    // Cut to what the message holds, because sliced must not reach past its end.
    const QByteArrayView campo = m.size() > 5 ? m.sliced(5, std::min<qsizetype>(3, m.size() - 5)) : QByteArrayView();
    const int64_t codice = Val(campo);
    if ((codice >= 107 && codice <= 112) || codice == 115 || (codice >= 401 && codice <= 406))
        return QStringLiteral("its code is one only the link makes");
    const QByteArray mittente = CifreFisse(idHi, 2) + CifreFisse(idLo, 2);
    // The size test comes before sliced, which needs five bytes. Ids that do not make four
    // characters together are refused as well.
    if (mittente.size() != 4 || m.size() < 5 || m.sliced(1, 4) != mittente)
        return QStringLiteral("its sender is not the peer %1").arg(QString::fromLatin1(mittente));
    return {};
}

void LettoreTrame::aggiungi(QByteArrayView byte) {
    // Consumed bytes are dropped once they are the larger part, so a long burst stays linear.
    if (inizio_ > 0 && inizio_ * 2 >= buffer_.size()) {
        buffer_.remove(0, inizio_);
        inizio_ = 0;
    }
    buffer_.append(byte.data(), byte.size());
}

LettoreTrame::Lettura LettoreTrame::prossima(TipoTrama& tipo, QByteArray& dati, QString& errore) {
    const qsizetype disponibili = buffer_.size() - inizio_;
    if (disponibili < 4) return Lettura::Incompleta;
    const auto* p = reinterpret_cast<const uint8_t*>(buffer_.constData() + inizio_);
    const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    if (n == 0) {
        errore = QStringLiteral("frame without a type byte");
        return Lettura::Errata;
    }
    if (n > quint32(MassimoTrama)) {
        errore = QStringLiteral("frame of %1 bytes, longer than 64 KiB").arg(n);
        return Lettura::Errata;
    }
    // Nothing is consumed until the whole frame is in, so the next call reads the same length
    // again.
    if (disponibili < qsizetype(n) + 4) return Lettura::Incompleta;
    const uint8_t t = p[4];
    if (t > uint8_t(TipoTrama::Chiusura)) {
        errore = QStringLiteral("frame of unknown type %1").arg(t);
        return Lettura::Errata;
    }
    if (t != uint8_t(TipoTrama::Messaggio) && n != 1) {
        errore = QStringLiteral("control frame of type %1 carrying %2 data bytes").arg(t).arg(n - 1);
        return Lettura::Errata;
    }
    tipo = TipoTrama(t);
    dati = buffer_.mid(inizio_ + 5, qsizetype(n) - 1);
    // A message of 3 bytes has n = 4, so the position moves by 8: length, type and data.
    inizio_ += qsizetype(n) + 4;
    // Once every byte is used the buffer is emptied, so the next bytes start at offset 0.
    if (inizio_ == buffer_.size()) azzera();
    return Lettura::Trama;
}

void LettoreTrame::azzera() {
    buffer_.clear();
    inizio_ = 0;
}

} // namespace korb
