/*
 * Builds and reads the serial frames and reports what reading threw away. Received bytes gather in
 * buffer_ through aggiungi; one call of prossima yields at most one frame, so a caller repeats it
 * until it returns false. Encoder and reader share controllo, so both compute the check alike.
 * Discards pass in a list from prossima to AnnotaScarti, which logs each one but traces a total
 * per kind.
 */
#include "platform/TramaSeriale.h"

#include "platform/RegistroLimitato.h"

#include <QStringList>
#include <map>

namespace korb {

namespace {
constexpr char Inizio = 0x02;
constexpr char Fine = 0x03;

// Leaves the start and end bytes out. Kind 0x43 with the single data byte 0x05 gives 0x43 ^ 0x00 ^
// 0x01 ^ 0x05 = 0x47.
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

QString ScartoSeriale::testo() const {
    switch (tipo) {
    case Tipo::FuoriTrama: return QStringLiteral("%1 bytes outside any frame skipped").arg(byte);
    case Tipo::TroppiDati: return QStringLiteral("frame announcing %1 data bytes dropped").arg(annunciati);
    case Tipo::ControlloErrato: return QStringLiteral("frame of %1 data bytes with a bad check or end dropped").arg(annunciati);
    }
    return {};
}

QString ScartoSeriale::nomeTipo() const {
    switch (tipo) {
    case Tipo::FuoriTrama: return QStringLiteral("bytes outside any frame skipped");
    case Tipo::TroppiDati: return QStringLiteral("frames announcing too many data bytes dropped");
    case Tipo::ControlloErrato: return QStringLiteral("frames with a bad check or end dropped");
    }
    return {};
}

bool LettoreTrameSeriali::prossima(char& tipo, QByteArray& dati, QList<ScartoSeriale>& scarti) {
    using T = ScartoSeriale::Tipo;
    for (;;) {
        const qsizetype inizio = buffer_.indexOf(Inizio);
        if (inizio < 0) {
            if (!buffer_.isEmpty()) scarti.append({T::FuoriTrama, buffer_.size(), 0});
            buffer_.clear();
            return false;
        }
        if (inizio > 0) {
            scarti.append({T::FuoriTrama, inizio, 0});
            buffer_.remove(0, inizio);
        }
        if (buffer_.size() < 4) return false;
        // The casts prevent sign extension where char is signed: 0x01 0x90 must read as 400, not
        // as a negative number.
        const int n = (uint8_t(buffer_[2]) << 8) | uint8_t(buffer_[3]);
        // Tested before waiting for the data, so a false length such as 0xFFFF cannot stall the
        // reader.
        if (n > MassimoDatiSeriale) {
            scarti.append({T::TroppiDati, 1, n});
            // Drops just the 0x02, because a real frame may begin among the bytes after it; the
            // loop searches them again.
            buffer_.remove(0, 1);
            continue;
        }
        if (buffer_.size() < n + 6) return false;
        const QByteArrayView t(buffer_);
        if (t[n + 5] != Fine || t[n + 4] != controllo(t[1], t.sliced(2, 2), t.sliced(4, n))) {
            scarti.append({T::ControlloErrato, 1, n});
            buffer_.remove(0, 1);
            continue;
        }
        tipo = t[1];
        dati = buffer_.mid(4, n);
        buffer_.remove(0, n + 6);
        return true;
    }
}

void AnnotaScarti(const QList<ScartoSeriale>& scarti, const QString& chi, RegistroLimitato& avvisi,
                  const std::function<void(const QString&)>& traccia) {
    std::map<ScartoSeriale::Tipo, std::pair<qsizetype, qsizetype>> perTipo;   // times, bytes
    for (const ScartoSeriale& s : scarti) {
        avvisi.Scrivi(chi + s.nomeTipo(), chi + s.testo(), s.byte);
        auto& [volte, byte] = perTipo[s.tipo];
        ++volte;
        byte += s.byte;
    }
    for (const auto& [tipo, conta] : perTipo) {
        const ScartoSeriale s{tipo, conta.second, 0};
        // s carries no announced length, so testo() suits skipped bytes alone; other kinds would
        // report 0. Two bad frames give "2 x frames with a bad check or end dropped".
        traccia(conta.first == 1 && tipo == ScartoSeriale::Tipo::FuoriTrama ? s.testo()
                                                                           : QStringLiteral("%1 x %2").arg(conta.first).arg(s.nomeTipo()));
    }
}

} // namespace korb
