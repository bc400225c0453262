#include "events/StringaEvento.h"

#include "app/shared/RegErrore.h"
#include "platform/Numeri.h"

namespace korb {

namespace {

bool Cifre(QByteArrayView t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

int Numero(QByteArrayView t) { return int(Val(t)); }

} // namespace

std::optional<QDateTime> LeggiOraeData(QByteArrayView t) {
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

QDateTime GetOraeData(QByteArrayView testo, const Orologio& orologio) {
    if (auto q = LeggiOraeData(testo)) return *q;
    return orologio.adesso();
}

QByteArray GetOraeDataCorrente(const QDateTime& q) {
    return q.toString(QStringLiteral("hh:mmddMMyyyy")).toLatin1();
}

std::optional<QByteArray> StringaEvento(char tipo, int tipoEvento, int chiave, int codiceZona, int ausiliario,
                                        const QDateTime& quando) {
    const QByteArray t = CifreFisse(tipoEvento, 2), k = CifreFisse(chiave, 3), z = CifreFisse(codiceZona, 5),
                     a = CifreFisse(ausiliario, 2);
    if (!((tipo >= 'A' && tipo <= 'Z')) || t.isEmpty() || k.isEmpty() || z.isEmpty() || a.isEmpty() ||
        !quando.isValid() || quando.date().year() > 9999 || quando.date().year() < 0)
        return std::nullopt;
    QByteArray s;
    s.reserve(LunghezzaStringaEvento);
    s += tipo;
    s += t + k + z + a;
    s += GetOraeDataCorrente(quando);
    s += '1';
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
    const auto s = StringaEvento(tipo, tipoEvento, chiave, codiceZona, ausiliario, GetOraeData(oraData, orologio_));
    if (!s) {
        RegErrore(0, 0, 0, QStringLiteral("AddEventoInCoda: %1 tipo %2 chiave %3 zona %4 ausiliario %5 fuori campo")
                               .arg(QLatin1Char(tipo)).arg(tipoEvento).arg(chiave).arg(codiceZona).arg(ausiliario));
        return false;
    }
    MettiInCoda(coda_, *s);
    return true;
}

} // namespace korb
