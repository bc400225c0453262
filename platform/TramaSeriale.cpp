#include "platform/TramaSeriale.h"

#include <QStringList>

namespace korb {

namespace {
constexpr char Inizio = 0x02;
constexpr char Fine = 0x03;

char controllo(char tipo, QByteArrayView lunghezza, QByteArrayView dati) {
    char x = tipo;
    for (char c : lunghezza) x ^= c;
    for (char c : dati) x ^= c;
    return x;
}
} // namespace

QByteArray CodificaTramaSeriale(char tipo, QByteArrayView dati) {
    if (dati.size() > MassimoDatiSeriale) return {};
    QByteArray lunghezza;
    lunghezza.append(char((dati.size() >> 8) & 0xFF)).append(char(dati.size() & 0xFF));
    QByteArray t;
    t.reserve(dati.size() + 6);
    t.append(Inizio).append(tipo).append(lunghezza).append(dati.data(), dati.size());
    t.append(controllo(tipo, lunghezza, dati)).append(Fine);
    return t;
}

bool LettoreTrameSeriali::prossima(char& tipo, QByteArray& dati, QStringList& scarti) {
    for (;;) {
        const qsizetype inizio = buffer_.indexOf(Inizio);
        if (inizio < 0) {
            if (!buffer_.isEmpty()) scarti << QStringLiteral("%1 bytes outside any frame skipped").arg(buffer_.size());
            buffer_.clear();
            return false;
        }
        if (inizio > 0) {
            scarti << QStringLiteral("%1 bytes outside any frame skipped").arg(inizio);
            buffer_.remove(0, inizio);
        }
        if (buffer_.size() < 4) return false;
        const int n = (uint8_t(buffer_[2]) << 8) | uint8_t(buffer_[3]);
        if (n > MassimoDatiSeriale) {
            scarti << QStringLiteral("frame announcing %1 data bytes dropped").arg(n);
            buffer_.remove(0, 1);
            continue;
        }
        if (buffer_.size() < n + 6) return false;
        const QByteArrayView t(buffer_);
        if (t[n + 5] != Fine || t[n + 4] != controllo(t[1], t.sliced(2, 2), t.sliced(4, n))) {
            scarti << QStringLiteral("frame of %1 data bytes with a bad check or end dropped").arg(n);
            buffer_.remove(0, 1);
            continue;
        }
        tipo = t[1];
        dati = buffer_.mid(4, n);
        buffer_.remove(0, n + 6);
        return true;
    }
}

} // namespace korb
