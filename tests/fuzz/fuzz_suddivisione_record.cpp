// Fuzz target of the record splitters of every line kind (lines/SuddivisioneRecord). The first
// byte of the input chooses the layout (its value mod 7: PAD/TCP, DIR/MON first and second
// parts, MON "H", MON "S", TLV, TTV) and, with bit 3, records (pieces of a length byte and the
// bytes) for the readers that check the length, in place of one record; with bit 4 the record
// is built from values (board, subunit, letters, code, zone and time read from the input) and
// must split back into them.
// Invariants: every field is cut from its own positions: a field of digits reads as their
// value, a field that starts with no digit, blank or sign reads 0, a letter is its byte, a time
// text is the record's tail of the length the layout gives or the current time, a status byte
// and a zone are in range; a record built from values splits back into them; a reader that
// checks the length refuses exactly the records too short for their layout.
#include "lines/SuddivisioneRecord.h"
#include "platform/Numeri.h"
#include "tests/fuzz/Verifica.h"

#include <QList>

using namespace korb;
using korb::fuzz::Esa;

namespace {

const QDateTime Adesso(QDate(2026, 3, 14), QTime(10, 30));

// What a number field (positions da..a, 1-based) must read when its bytes make that plain: the
// value of a field of digits only, 0 for a field that starts with anything a number cannot
// start with; nothing otherwise.
std::optional<int> Atteso(QByteArrayView t, int da, int a) {
    if (da > t.size()) return 0;
    const QByteArrayView c = t.sliced(da - 1, std::min<qsizetype>(a, t.size()) - da + 1);
    const char p = c[0];
    if (!(p >= '0' && p <= '9') && p != ' ' && p != '\t' && p != '+' && p != '-') return 0;
    int v = 0;
    for (char x : c) {
        if (x < '0' || x > '9') return std::nullopt;
        v = v * 10 + (x - '0');
    }
    return v;
}

void Numero(QByteArrayView t, int da, int a, int letto, const char* campo) {
    if (const auto v = Atteso(t, da, a)) VERIFICA(letto == *v, QByteArray(campo) + " " + QByteArray::number(letto) + " in " + Esa(t));
}

QByteArray Lettera(QByteArrayView t, int pos) { return pos <= t.size() ? t.sliced(pos - 1, 1).toByteArray() : QByteArray(); }

// Two hexadecimal digits as a byte; -1 when either is no hexadecimal digit.
int Esadecimale(char alta, char bassa) {
    auto v = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    return v(alta) < 0 || v(bassa) < 0 ? -1 : v(alta) * 16 + v(bassa);
}

int Cifra(QByteArrayView t, int pos) { return pos <= t.size() && t[pos - 1] >= '0' && t[pos - 1] <= '9' ? t[pos - 1] - '0' : 0; }

// A three-digit zone with its ten-thousands and thousands digits, as far as the bytes are digits.
void ZonaComposta(QByteArrayView t, int da, int diecimila, int mille, int letta) {
    const auto tre = Atteso(t, da, da + 2);
    if (!tre) return;
    const int z = *tre + 1000 * Cifra(t, mille) + 10000 * Cifra(t, diecimila);
    VERIFICA(letta == (z <= 32767 ? z : *tre), QByteArray::number(letta) + " in " + Esa(t));
}

void Ora(QByteArrayView t, const QByteArray& ora, std::initializer_list<int> dodici, std::initializer_list<int> tredici) {
    const int n = int(t.size());
    qsizetype attesa = 0;
    for (int x : dodici) if (n == x) attesa = 12;
    for (int x : tredici) if (n == x) attesa = 13;
    VERIFICA(ora == (attesa ? t.last(attesa).toByteArray() : QByteArray()), ora + " of " + Esa(t));
}

void Uno(int layout, QByteArrayView t) {
    switch (layout) {
    case 0: {
        const EventoCorto e = DecodificaEventoCorto(t);
        Numero(t, 1, 3, e.scheda, "board");
        Numero(t, 4, 4, e.subunit, "subunit");
        VERIFICA(e.lettera == Lettera(t, 5), e.lettera);
        Numero(t, 6, 8, e.codice, "code");
        if (t.size() >= 23) Numero(t, 9, 11, e.zona, "zone");
        else VERIFICA(e.zona == 0, QByteArray::number(e.zona));
        Ora(t, e.oraData, {20, 23}, {21, 24});
        break;
    }
    case 1: {
        const EventoPAD e = DecodificaEventoPAD(t);
        VERIFICA(e.testo == t && e.lettera == Lettera(t, 1), e.lettera);
        Numero(t, 2, 3, e.ServId, "ServId");
        Numero(t, 4, 6, e.CodPeriferica, "CodPeriferica");
        Numero(t, 8, 8, e.subunit, "subunit");
        break;
    }
    case 2: {
        const EventoLungo e = DecodificaEventoPerLunghezza(t);
        VERIFICA(e.lettera == Lettera(t, 9), e.lettera);
        Numero(t, 10, 12, e.codice, "code");
        if (t.size() >= 14) Numero(t, 13, 15, e.zona, "zone");
        else VERIFICA(e.zona == 0, QByteArray::number(e.zona));
        Ora(t, e.oraData, {24, 27}, {25, 28});
        break;
    }
    case 3: {
        const EventoLungo e = DecodificaDataOra28(t, Adesso);
        VERIFICA(e.lettera == Lettera(t, 9), e.lettera);
        Numero(t, 10, 12, e.codice, "code");
        ZonaComposta(t, 13, 7, 8, e.zona);
        VERIFICA(e.oraData == (t.size() == 28 ? t.last(13).toByteArray() : OraDataCorrente(Adesso)), e.oraData);
        break;
    }
    case 4: {
        const ValoreAnalogico v = DecodificaValoreAnalogicoHex(t);
        VERIFICA(v.ByteStato[3] <= 15, QByteArray::number(v.ByteStato[3]));
        VERIFICA((v.NumeroZona >= 0 && v.NumeroZona <= 145) || v.NumeroZona == 151, QByteArray::number(v.NumeroZona));
        const int centinaia = v.zonaEstesa - v.NumeroZona;
        VERIFICA(centinaia % 100 == 0 && centinaia >= 0 && centinaia <= 1500, QByteArray::number(v.zonaEstesa));
        for (int k = 0; k < 4; ++k) {
            const int b = t.size() >= 8 + 2 * k ? Esadecimale(t[6 + 2 * k], t[7 + 2 * k]) : -1;
            if (b >= 0) VERIFICA(v.ByteStato[size_t(k)] == (k == 3 ? (b & 15) : b), Esa(t));
        }
        VERIFICA(v.oraData == t.last(std::min<qsizetype>(13, t.size())).toByteArray(), v.oraData);
        break;
    }
    default: {
        const bool ttv = layout == 6;
        const EventoTLV e = DecodificaEventoTLV(t, ttv, 7, Adesso);
        VERIFICA(e.ServId == 7 && e.primaLettera == Lettera(t, 1) && e.lettera == Lettera(t, 7), e.lettera);
        Numero(t, 2, 4, e.CodPeriferica, "CodPeriferica");
        Numero(t, 8, 10, e.codice, "code");
        ZonaComposta(t, 11, 5, 6, e.zona);
        if (ttv) {
            VERIFICA(e.oraData == (t.size() >= 25 ? t.sliced(13, 2).toByteArray() + ':' + t.sliced(15, 10).toByteArray()
                                                  : QByteArray()),
                     e.oraData);
            VERIFICA(e.testoZona == t.toByteArray().mid(25), e.testoZona);
        } else {
            VERIFICA(e.oraData == OraDataCorrente(Adesso) && e.testoZona == t.toByteArray().mid(13), e.testoZona);
        }
        break;
    }
    }
}

// Records through the readers that check the length, of layouts 0 (PAD/TCP), 1 (DIR/MON) or
// 5 and 6 (TLV, TTV): each is refused exactly when it is shorter than its layout needs, and
// one that is taken is cut as the plain splitter cuts it.
void Letti(int layout, fuzz::Ingresso& in) {
    const int minimo = layout == 0 ? MinimoEventoCorto : layout == 1 ? MinimoEventoPAD : MinimoEventoTLV;
    while (!in.finito()) {
        const QByteArray r = in.pezzo();
        bool preso = false;
        if (layout == 0) {
            EventoCorto e;
            preso = DecodificaEventoCorto(r, e);
            const EventoCorto x = DecodificaEventoCorto(QByteArrayView(r));
            if (preso) VERIFICA(e.scheda == x.scheda && e.codice == x.codice && e.oraData == x.oraData, r);
        } else if (layout == 1) {
            EventoPAD e;
            preso = DecodificaEventoPAD(r, e);
            if (preso) VERIFICA(e.testo == r && e.CodPeriferica == DecodificaEventoPAD(QByteArrayView(r)).CodPeriferica, r);
        } else {
            EventoTLV e;
            preso = DecodificaEventoTLV(r, layout == 6, 7, Adesso, e);
            const EventoTLV x = DecodificaEventoTLV(QByteArrayView(r), layout == 6, 7, Adesso);
            if (preso) VERIFICA(e.CodPeriferica == x.CodPeriferica && e.testoZona == x.testoZona && e.zona == x.zona, r);
        }
        VERIFICA(preso == (r.size() >= minimo), Esa(r));
    }
}

QByteArray Cifre(int v, int n) { return CifreFisse(v, n); }

// A record of the layout built from values, which must split back into them.
void Costruito(int layout, fuzz::Ingresso& in) {
    const int scheda = uint16_t(in.intero16()) % 1000, subunit = in.byte() % 10, codice = uint16_t(in.intero16()) % 1000;
    const int zona = uint16_t(in.intero16()) % 1000, alte = in.byte() % 100;
    char lettera = char(in.byte());
    if (lettera >= '0' && lettera <= '9') lettera = 'E';
    const QDateTime quando = Adesso.addSecs(60 * in.intero16());
    const QByteArray ora13 = OraDataCorrente(quando), ora12 = ora13.left(2) + ora13.mid(3);
    const bool con13 = in.byte() & 1;
    const QByteArray ora = con13 ? ora13 : ora12;
    switch (layout) {
    case 0: {
        const QByteArray t = Cifre(scheda, 3) + Cifre(subunit, 1) + lettera + Cifre(codice, 3) + Cifre(zona, 3) + ora;
        const EventoCorto e = DecodificaEventoCorto(t);
        VERIFICA(e.scheda == scheda && e.subunit == subunit && e.lettera == QByteArray(1, lettera) && e.codice == codice &&
                     e.zona == zona && e.oraData == ora,
                 t);
        break;
    }
    case 1:
    case 2: {
        const QByteArray t = lettera + Cifre(scheda % 100, 2) + Cifre(codice, 3) + '.' + Cifre(subunit, 1) + lettera +
                             Cifre(codice, 3) + Cifre(zona, 3) + ora;
        const EventoPAD p = DecodificaEventoPAD(t);
        const EventoLungo e = DecodificaEventoPerLunghezza(t);
        VERIFICA(p.lettera == QByteArray(1, lettera) && p.ServId == scheda % 100 && p.CodPeriferica == codice &&
                     p.subunit == subunit && e.lettera == QByteArray(1, lettera) && e.codice == codice && e.zona == zona &&
                     e.oraData == ora,
                 t);
        break;
    }
    case 3: {
        const QByteArray t = "H" + Cifre(scheda % 100, 2) + Cifre(codice, 3) + Cifre(alte, 2) + lettera + Cifre(codice, 3) +
                             Cifre(zona, 3) + ora13;
        const EventoLungo e = DecodificaDataOra28(t, Adesso);
        const int z = zona + 1000 * alte;
        VERIFICA(e.codice == codice && e.zona == (z <= 32767 ? z : zona) && e.oraData == ora13, t);
        break;
    }
    case 4: {
        const uint8_t b[4] = {uint8_t(scheda), uint8_t(codice), uint8_t(zona), uint8_t(alte)};
        const int z = in.byte() % 152;
        QByteArray t = "S" + Cifre(scheda % 100, 2) + Cifre(codice, 3);
        for (uint8_t x : b) t += QByteArray::number(x, 16).rightJustified(2, '0').toUpper();
        t += QByteArray::number(z / 10 * 16 + z % 10, 16).rightJustified(2, '0');   // the zone's two digits as nibbles
        t += ora13;
        const ValoreAnalogico v = DecodificaValoreAnalogicoHex(t);
        const int attesa = z > 145 && z != 151 ? 0 : z;
        VERIFICA(v.ByteStato[0] == b[0] && v.ByteStato[1] == b[1] && v.ByteStato[2] == b[2] && v.ByteStato[3] == (b[3] & 15) &&
                     v.NumeroZona == attesa && v.zonaEstesa == attesa + 100 * (b[3] >> 4) && v.oraData == ora13,
                 t);
        break;
    }
    default: {
        const bool ttv = layout == 6;
        const QByteArray nome = in.resto();
        const QByteArray t = lettera + Cifre(codice, 3) + Cifre(alte, 2) + lettera + Cifre(codice, 3) + Cifre(zona, 3) +
                             (ttv ? ora12 : QByteArray()) + nome;
        const EventoTLV e = DecodificaEventoTLV(t, ttv, 7, Adesso);
        const int z = zona + 1000 * (alte % 10) + 10000 * (alte / 10);
        VERIFICA(e.CodPeriferica == codice && e.codice == codice && e.lettera == QByteArray(1, lettera) &&
                     e.zona == (z <= 32767 ? z : zona) && e.testoZona == nome &&
                     e.oraData == (ttv ? ora13 : OraDataCorrente(Adesso)),
                 t);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    fuzz::Ingresso in(dati, n);
    const uint8_t modo = in.byte();
    const int layout = modo % 7;
    if (modo & 16) Costruito(layout, in);
    else if (modo & 8) Letti(layout == 2 || layout == 3 || layout == 4 ? 1 : layout, in);
    else Uno(layout, in.resto());
    return 0;
}
