/*
 * Builds and takes apart line frames, each made of a start code, a body, a one-byte checksum and
 * an end code. CreaFrame wraps a ready body, while CreaFrameDati packs a peripheral's queued
 * records and keeps a copy for resending, so successive calls for one peripheral depend on each
 * other. ScomponiFrameDati does not verify the checksum; that is a separate step for the caller.
 */
#include "lines/ProtocolloFrame.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"

namespace korb {

// XOR of the bytes from index 1 on, seeded with the start code in place of byte 0. In the body
// "AA" the equal bytes cancel out, so x is the start code again and is replaced by 1.
char CalcolaChecksum(QByteArrayView testo, const CodiciFrame& codici) {
    uint8_t x = codici.CodiceInizio;
    for (qsizetype i = 1; i < testo.size(); ++i) x ^= uint8_t(testo[i]);
    if (x == codici.CodiceInizio || x == codici.CodiceFine || x == 16 || x == 13) x = 1;
    return char(x);
}

bool VerificaChecksum(QByteArrayView frame, const CodiciFrame& codici) {
    const qsizetype n = frame.size();
    // Start code, checksum and end code need 3 bytes. The end code itself is not compared.
    if (n < 3) return false;
    return CalcolaChecksum(frame.first(n - 2), codici) == frame[n - 2];
}

QByteArray CreaFrame(QByteArrayView corpo, const CodiciFrame& codici) {
    QByteArray f;
    f.reserve(corpo.size() + 3);
    f.append(char(codici.CodiceInizio));
    f.append(corpo);
    f.append(CalcolaChecksum(f, codici));
    f.append(char(codici.CodiceFine));
    return f;
}

FrameControllo CreaFrameControllo(const CodiciFrame& codici) {
    FrameControllo c;
    c.FrameAck = CreaFrame("=", codici);
    c.FrameRipeti = CreaFrame("#", codici);
    c.FrameFine = CreaFrame("<", codici);
    c.FrameDollaro = CreaFrame("$", codici);
    // Built from the byte value because a literal in a UTF-8 source would put two bytes in the
    // body.
    c.FrameSterlina = CreaFrame(QByteArray(1, char(163)), codici);
    return c;
}

QByteArray CreaFrame0001(const CodiciFrame& codici) { return CreaFrame("0001>", codici); }

bool IsFrameAck(QByteArrayView testo, const FrameControllo& controllo, const CodiciFrame& codici) {
    return VerificaChecksum(testo, codici) && testo == QByteArrayView(controllo.FrameAck);
}

// The value of reinvio decides: 2 or more counts down and sends nothing, 1 repeats copiaFrame, 0
// builds a new frame. If ReinvioFrame were 3, the two calls after a build would return false and
// the third would resend.
bool CreaFrameDati(StatoSeriale& s, int p, const CodiciFrame& codici) {
    s.frameDaInviare.clear();
    PerifericaSeriale* per = p >= 1 && p <= s.numPerif ? s.perif.at(p, "CreaFrameDati") : nullptr;
    if (!per) return false;

    if (per->reinvio >= 2) {
        --per->reinvio;
        return false;
    }
    if (per->reinvio == 1) {
        s.frameDaInviare = per->copiaFrame;
        per->reinvio = ReinvioFrame;
        return !s.frameDaInviare.isEmpty();
    }
    if (per->coda.NumVoci <= 0) return false;

    const QByteArray scheda = CifreFisse(per->codScheda, 3);
    // Tested before the queue is touched, so a code that does not fit costs no records.
    if (scheda.isEmpty()) {
        RegErrore(0, 0, 0, QStringLiteral("CreaFrameDati: board code %1 does not fit three digits").arg(per->codScheda));
        return false;
    }
    QByteArray corpo;
    int n = 0;
    while (n < MaxRecordPerFrame && per->coda.NumVoci > 0) {
        corpo += '>';
        corpo += PescaDaCoda(per->coda);
        ++n;
    }
    corpo += ">9.";
    QByteArray f;
    f.append(char(codici.CodiceInizio));
    f += "001";
    f += scheda;
    // The count includes the closing ">9." record: two queued records give 48 + 3, the character
    // "3".
    f.append(char(48 + n + 1));
    f += corpo;
    f.append(CalcolaChecksum(f, codici));
    f.append(char(codici.CodiceFine));

    s.frameDaInviare = f;
    per->copiaFrame = f;
    per->reinvio = ReinvioFrame;
    return true;
}

bool ScomponiFrameDati(QByteArrayView frame, FrameDatiLetto& fuori) {
    fuori = {};
    const qsizetype n = frame.size();
    // Eight bytes up to the count, then at least ">", one character, checksum and end code.
    if (n < 12) return false;
    fuori.scheda = frame.sliced(4, 3).toByteArray();
    const int conta = uint8_t(frame[7]) - 48;
    // 0-based: the records start at index 8 and end at most at index n - 3 (before the
    // checksum and the end code).
    qsizetype i = 8;
    const qsizetype ultimo = n - 3;
    // With count "2" and records ">AB>9.", i goes from 8 to 11 and yields "AB", then "9.". A count
    // larger than the records present just ends the loop early.
    for (int k = 0; k < conta; ++k) {
        if (i > ultimo || frame[i] != '>') break;
        qsizetype fine = i + 1;
        while (fine <= ultimo && frame[fine] != '>') ++fine;
        fuori.records.append(frame.sliced(i + 1, fine - i - 1).toByteArray());
        i = fine;
    }
    return true;
}

QByteArray CreaRecordOra(const QDateTime& adesso) {
    return "9@" + adesso.toString(QStringLiteral("HHmmddMMyyyy")).toLatin1();
}

namespace {

// yyyyMMddHHmm of a moment, the order in which texts compare as times.
QByteArray Ordinato(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmm")).toLatin1(); }

} // namespace

bool ConfrontaOra(QByteArrayView orologio, const QDateTime& adesso) {
    if (orologio.size() != 12) return false;
    for (char c : orologio)
        if (c < '0' || c > '9') return false;
    const QByteArray o = orologio.toByteArray();
    // Read as hour, minute, day, month, year; rearranged as year, month, day, hour, minute.
    const QByteArray pannello = o.mid(8, 4) + o.mid(6, 2) + o.mid(4, 2) + o.mid(0, 2) + o.mid(2, 2);
    if (!QDateTime::fromString(QString::fromLatin1(pannello), QStringLiteral("yyyyMMddHHmm")).isValid()) return false;
    // Seconds are dropped so that the current minute matches: at 14:05:40 a panel clock from 14:00
    // to 14:05 is accepted and 14:06 is refused.
    const QDateTime minuto(adesso.date(), QTime(adesso.time().hour(), adesso.time().minute()));
    return pannello >= Ordinato(minuto.addSecs(-5 * 60)) && pannello <= Ordinato(minuto);
}

QByteArray RecordGuasto(int16_t codScheda, int16_t codice) {
    const QByteArray scheda = CifreFisse(codScheda, 3);
    const QByteArray cod = CifreFisse(codice, 3);
    if (scheda.isEmpty() || cod.isEmpty()) {
        RegErrore(0, 0, 0, QStringLiteral("RecordGuasto: board %1 or fault %2 does not fit three digits").arg(codScheda).arg(codice));
        return {};
    }
    return scheda + "9X" + cod;
}

} // namespace korb
