#include "events/StringaEvento.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"

namespace korb {

namespace {

bool Cifre(QByteArrayView t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

int Numero(QByteArrayView t) { return int(Val(t)); }

// Writes `v` in exactly `n` digits with leading zeros; nothing when it is negative or wider.
char* CifreIn(char* p, int v, int n) {
    if (v < 0) return nullptr;
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
    return v == 0 ? p + n : nullptr;
}

} // namespace

namespace {

std::optional<QDateTime> LeggiTesto(QByteArrayView t) {
    QByteArrayView ore, minuti, resto;
    if (t.size() == 13 && t[2] == ':') {
        ore = t.first(2);
        minuti = t.sliced(3, 2);
        resto = t.sliced(5);
    } else if (t.size() == 12) {
        ore = t.first(2);
        minuti = t.sliced(2, 2);
        resto = t.sliced(4);
    } else {
        return std::nullopt;
    }
    if (!Cifre(ore) || !Cifre(minuti) || !Cifre(resto)) return std::nullopt;
    const QTime ora(Numero(ore), Numero(minuti));
    const QDate data(Numero(resto.sliced(4, 4)), Numero(resto.sliced(2, 2)), Numero(resto.first(2)));
    if (!ora.isValid() || !data.isValid()) return std::nullopt;
    return QDateTime(data, ora);
}

// The last two texts read and what they gave. Making a local time asks the C library for the
// time zone, which looks at the zone file again, and the records of a burst carry the same
// few texts (their minute, and the current one for restores).
struct TestoLetto {
    QByteArray testo;
    std::optional<QDateTime> quando;
};

} // namespace

std::optional<QDateTime> LeggiOraeData(QByteArrayView t) {
    if (t.size() != 12 && t.size() != 13) return std::nullopt;
    thread_local TestoLetto letti[2];
    thread_local int prossimo = 0;
    for (const TestoLetto& l : letti)
        if (!l.testo.isEmpty() && l.testo == t) return l.quando;
    TestoLetto& l = letti[prossimo];
    prossimo ^= 1;
    l.testo = t.toByteArray();
    l.quando = LeggiTesto(t);
    return l.quando;
}

QDateTime GetOraeData(QByteArrayView testo, const Orologio& orologio) {
    if (auto q = LeggiOraeData(testo)) return *q;
    return orologio.adesso();
}

QByteArray GetOraeDataCorrente(const QDateTime& q) { return TestoOraData(q); }

std::optional<QByteArray> StringaEvento(char tipo, int tipoEvento, int chiave, int codiceZona, int ausiliario,
                                        const QDateTime& quando) {
    if (!(tipo >= 'A' && tipo <= 'Z') || !quando.isValid() || quando.date().year() > 9999 || quando.date().year() < 0)
        return std::nullopt;
    QByteArray s(LunghezzaStringaEvento, Qt::Uninitialized);
    char* p = s.data();
    *p++ = tipo;
    if (!(p = CifreIn(p, tipoEvento, 2)) || !(p = CifreIn(p, chiave, 3)) || !(p = CifreIn(p, codiceZona, 5)) ||
        !(p = CifreIn(p, ausiliario, 2)))
        return std::nullopt;
    const QByteArray ora = GetOraeDataCorrente(quando);
    if (ora.size() != 13) return std::nullopt;
    std::copy(ora.cbegin(), ora.cend(), p);
    p[13] = '1';
    return s;
}

std::optional<CampiStringaEvento> LeggiStringaEvento(QByteArrayView s) {
    if (s.size() != LunghezzaStringaEvento || !Cifre(s.sliced(1, 12))) return std::nullopt;
    CampiStringaEvento c;
    c.tipo = s[0];
    c.tipoEvento = int16_t(Numero(s.sliced(1, 2)));
    c.chiave = int16_t(Numero(s.sliced(3, 3)));
    c.codiceZona = Numero(s.sliced(6, 5));
    c.ausiliario = int16_t(Numero(s.sliced(11, 2)));
    c.oraData = s.sliced(13, 13).toByteArray();
    return c;
}

void ScomponiCodiceZona(int16_t& codiceZona, int16_t& slot, int16_t& linea, int16_t& modulo) {
    const int v = std::clamp<int>(codiceZona, 0, 99999);
    const int d1 = v / 10000, d2 = v / 1000 % 10, d3 = v / 100 % 10, d45 = v % 100;
    slot = int16_t(d2);
    linea = int16_t(d1);
    modulo = int16_t(d3);
    if (slot > 0 && linea > 0) modulo = int16_t(d3 + 1);
    codiceZona = int16_t(slot > 0 ? d45 : v % 1000);
}

CodaEventi::CodaEventi(const Orologio& orologio) : orologio_(orologio) {
    InitCodaStringhe(coda_, Capacita, CodaPiena::Cresce, "CodaEventi");
}

void CodaEventi::svuota() { InitCodaStringhe(coda_, Capacita, CodaPiena::Cresce, "CodaEventi"); }

bool CodaEventi::AddEventoInCoda(QByteArrayView oraData, char tipo, int chiave, int tipoEvento, int codiceZona,
                                 int ausiliario) {
    // The record's own time when it is one, else the current time (read through its text,
    // which the clock keeps while it does not change).
    auto quando = LeggiOraeData(oraData);
    if (!quando) quando = LeggiOraeData(orologio_.testoAdesso());
    const auto s = StringaEvento(tipo, tipoEvento, chiave, codiceZona, ausiliario, quando ? *quando : orologio_.adesso());
    if (!s) {
        RegErrore(0, 0, 0, QStringLiteral("AddEventoInCoda: %1 tipo %2 chiave %3 zona %4 ausiliario %5 fuori campo")
                               .arg(QLatin1Char(tipo)).arg(tipoEvento).arg(chiave).arg(codiceZona).arg(ausiliario));
        return false;
    }
    MettiInCoda(coda_, *s);
    return true;
}

} // namespace korb
