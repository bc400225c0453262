/*
 * Cuts received records by 1-based position into the event structures. Campo bounds each cut, and
 * the number, digit and hexadecimal readers build on it or check the length themselves, so a short
 * record gives zeros and empty texts instead of a read past its end. The overloads that return
 * bool check the minimum length first and then call the plain ones. Where a time stamp is
 * optional, the record's total length tells whether and in which form it is there.
 */
#include "lines/SuddivisioneRecord.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"

#include <limits>

namespace korb {

namespace {

// Bytes da..a (1-based, inclusive) of the text, as many as there are.
QByteArrayView Campo(QByteArrayView t, int da, int a) {
    // sliced() needs a range inside the view, so a start past the end is refused here and the end
    // is clipped below: bytes 9..11 of a 10-byte record give bytes 9 and 10.
    if (da > t.size() || a < da) return {};
    return t.sliced(da - 1, std::min<qsizetype>(a, t.size()) - da + 1);
}

// A value too large for 16 bits is refused (0, logged), never clamped.
int16_t Numero(QByteArrayView t, int da, int a) { return ValInt16(Campo(t, da, a)).value_or(int16_t(0)); }

int Cifra(QByteArrayView t, int pos) {
    if (pos > t.size()) return 0;
    // Anything but a digit counts as 0, so a stray character adds nothing to a composed zone.
    const char c = t[pos - 1];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

QByteArray Ultimi(QByteArrayView t, int n) { return t.last(std::min<qsizetype>(n, t.size())).toByteArray(); }

// Three-digit zone plus the ten-thousands and thousands digits, when the sum fits 16 bits. A
// signed zone field stays as it is, for the decoder to see that it cannot be read.
int16_t ZonaComposta(int16_t tre, int diecimila, int mille) {
    if (tre < 0) return tre;
    // The sum is made in 32 bits because it can pass 32767: zone 045 with digits 1 and 2 gives
    // 12045, while with 3 and 3 it would be 33045, so plain 45 is returned.
    const int32_t z = int32_t(tre) + mille * 1000 + diecimila * 10000;
    return z > std::numeric_limits<int16_t>::max() ? tre : int16_t(z);
}

// Two hexadecimal digits at da, da + 1 as a byte; 0 when the record lacks them. A sign or a
// blank is no digit: a number reader would take "-A" as -10.
int Esadecimale(QByteArrayView t, int da) {
    const QByteArrayView c = Campo(t, da, da + 1);
    if (c.size() != 2) return 0;
    auto cifra = [](char x) {
        return x >= '0' && x <= '9' ? x - '0' : x >= 'A' && x <= 'F' ? x - 'A' + 10 : x >= 'a' && x <= 'f' ? x - 'a' + 10 : -1;
    };
    const int alta = cifra(c[0]), bassa = cifra(c[1]);
    return alta < 0 || bassa < 0 ? 0 : alta * 16 + bassa;
}

// Whether the record has at least `minimo` bytes; a shorter one is logged as dropped.
bool Sufficiente(QByteArrayView testo, int minimo, const char* chi) {
    if (testo.size() >= minimo) return true;
    // Percent encoding keeps control and non-ASCII bytes of the record readable in the log; blanks
    // and colons stay as they are.
    RegErrore(0, 0, 0, QStringLiteral("%1: record too short, dropped: \"%2\"")
                           .arg(QLatin1String(chi), QString::fromLatin1(testo.toByteArray().toPercentEncoding(" :"))));
    return false;
}

} // namespace

QByteArray OraDataCorrente(const QDateTime& adesso) { return TestoOraData(adesso); }

EventoCorto DecodificaEventoCorto(QByteArrayView t) {
    EventoCorto e;
    const int n = int(t.size());
    e.scheda = Numero(t, 1, 3);
    e.subunit = Numero(t, 4, 4);
    e.lettera = Campo(t, 5, 5).toByteArray();
    e.codice = Numero(t, 6, 8);
    // The fixed part takes 8 bytes, so 20 or 21 bytes are that part plus a time stamp, and bytes
    // 9..11 then belong to the time. With a zone the lengths become 23 and 24. Other lengths leave
    // the time empty.
    e.zona = n >= 23 ? Numero(t, 9, 11) : 0;
    if (n == 20 || n == 23) e.oraData = Ultimi(t, 12);
    else if (n == 21 || n == 24) e.oraData = Ultimi(t, 13);
    return e;
}

bool DecodificaEventoCorto(QByteArrayView t, EventoCorto& fuori) {
    // On false `fuori` keeps its previous content.
    if (!Sufficiente(t, MinimoEventoCorto, "DecodificaEventoCorto")) return false;
    fuori = DecodificaEventoCorto(t);
    return true;
}

EventoPAD DecodificaEventoPAD(QByteArrayView t) {
    EventoPAD e;
    e.testo = t.toByteArray();
    e.lettera = Campo(t, 1, 1).toByteArray();
    e.ServId = Numero(t, 2, 3);
    e.CodPeriferica = Numero(t, 4, 6);
    // Byte 7 is skipped: no field is read from it.
    e.subunit = Numero(t, 8, 8);
    return e;
}

bool DecodificaEventoPAD(QByteArrayView t, EventoPAD& fuori) {
    if (!Sufficiente(t, MinimoEventoPAD, "DecodificaEventoPAD")) return false;
    fuori = DecodificaEventoPAD(t);
    return true;
}

EventoLungo DecodificaEventoPerLunghezza(QByteArrayView t) {
    EventoLungo e;
    const int n = int(t.size());
    e.lettera = Campo(t, 9, 9).toByteArray();
    e.codice = Numero(t, 10, 12);
    e.zona = n >= 14 ? Numero(t, 13, 15) : 0;
    if (n == 24 || n == 27) e.oraData = Ultimi(t, 12);
    else if (n == 25 || n == 28) e.oraData = Ultimi(t, 13);
    return e;
}

EventoLungo DecodificaDataOra28(QByteArrayView t, const QDateTime& adesso) {
    EventoLungo e;
    e.lettera = Campo(t, 9, 9).toByteArray();
    e.codice = Numero(t, 10, 12);
    e.zona = ZonaComposta(Numero(t, 13, 15), Cifra(t, 7), Cifra(t, 8));
    // 28 bytes are the 15 up to the end of the zone plus a 13-byte stamp.
    e.oraData = t.size() == 28 ? Ultimi(t, 13) : OraDataCorrente(adesso);
    return e;
}

ValoreAnalogico DecodificaValoreAnalogicoHex(QByteArrayView t) {
    ValoreAnalogico v;
    // The four status bytes start at positions 7, 9, 11 and 13, two digits each.
    for (int k = 0; k < 4; ++k) v.ByteStato[size_t(k)] = uint8_t(Esadecimale(t, 7 + 2 * k));
    const int b = Esadecimale(t, 15);
    // Each half of the byte counts as a decimal digit: 0x45 is zone 45 and 0xE5 is 145. Above 145
    // only 151 (0xF1) is kept; the others become 0.
    int zona = (b >> 4) * 10 + (b & 0x0F);
    if (zona > 145 && zona != 151) zona = 0;
    v.NumeroZona = int16_t(zona);
    // The upper half of the fourth status byte holds the hundreds, so it must be read before the
    // mask below clears it: 0x23 with zone 45 gives 245 and leaves status 3.
    v.zonaEstesa = int16_t(zona + 100 * (v.ByteStato[3] >> 4));
    v.ByteStato[3] &= 0x0F;
    v.oraData = Ultimi(t, 13);
    return v;
}

EventoTLV DecodificaEventoTLV(QByteArrayView t, bool ttv, int16_t propriServId, const QDateTime& adesso) {
    EventoTLV e;
    e.primaLettera = Campo(t, 1, 1).toByteArray();
    e.ServId = propriServId;
    e.CodPeriferica = Numero(t, 2, 4);
    e.lettera = Campo(t, 7, 7).toByteArray();
    e.codice = Numero(t, 8, 10);
    e.zona = ZonaComposta(Numero(t, 11, 13), Cifra(t, 5), Cifra(t, 6));
    if (ttv) {
        const QByteArrayView ora = Campo(t, 14, 25);
        // The colon goes in after the hour, turning the 12-byte stamp into the 13-byte form; a
        // stamp cut short leaves the time empty.
        if (ora.size() == 12) e.oraData = ora.first(2).toByteArray() + ':' + ora.sliced(2).toByteArray();
        e.testoZona = t.size() > 25 ? t.sliced(25).toByteArray() : QByteArray();
    } else {
        e.oraData = OraDataCorrente(adesso);
        e.testoZona = t.size() > 13 ? t.sliced(13).toByteArray() : QByteArray();
    }
    return e;
}

bool DecodificaEventoTLV(QByteArrayView t, bool ttv, int16_t propriServId, const QDateTime& adesso,
                         EventoTLV& fuori) {
    if (!Sufficiente(t, MinimoEventoTLV, "DecodificaEventoTLV")) return false;
    fuori = DecodificaEventoTLV(t, ttv, propriServId, adesso);
    return true;
}

} // namespace korb
