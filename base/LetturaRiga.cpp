/*
 * Turns the values of the recordset's current row into integers, flags and texts. intero, lungo
 * and siNo all pass through numero, which converts by the stored type and then checks for a whole
 * number and for the range. A value that can still be read is logged and used; one that is Null or
 * too large is logged and replaced by the default. nullo and testo log nothing, so the caller has
 * to deal with an absent text itself.
 */
#include "base/LetturaRiga.h"

#include "platform/Numeri.h"

#include <cmath>

namespace korb {

namespace {

constexpr int32_t ErroreOverflow = 6;   // a number beyond its width
constexpr int32_t ErroreTipo = 13;      // not a whole number
constexpr int32_t ErroreNull = 94;      // Null where a number belongs

QString testoDi(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
}

// Blanks, an optional sign and at least one digit, nothing else.
bool interoPulito(const QString& s) {
    // The size test after the sign catches an empty text and a lone "-"; "1.5" fails at its point.
    const QString t = s.trimmed();
    int i = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i].unicode() < '0' || t[i].unicode() > '9') return false;
    return true;
}

} // namespace

LetturaRiga::LetturaRiga(const Recordset& rs, Passi& passi, QString file, QString tabella)
    : rs_(rs), passi_(passi), file_(std::move(file)), tabella_(std::move(tabella)) {}

// The row is named by the ColonnaRiga column, so the loader's query has to select it. errori_ is
// never cleared, so an object kept for several rows goes on reporting an earlier fault.
void LetturaRiga::errore(int32_t numero, const QString& dettaglio) {
    errori_ = true;
    RegErrore(0, 0, numero,
              QStringLiteral("%1 %2 row %3: %4").arg(file_, tabella_).arg(rs_.lungo(ColonnaRiga)).arg(dettaglio));
    passi_.errore(numero);
}

bool LetturaRiga::nullo(const char* campo) const {
    const QVariant v = rs_.valore(QString::fromLatin1(campo));
    return !v.isValid() || v.isNull();
}

int64_t LetturaRiga::numero(const QString& nome, int64_t minimo, int64_t massimo, int64_t predefinito) {
    const QVariant v = rs_.valore(nome);
    if (!v.isValid() || v.isNull()) {
        errore(ErroreNull, nome + QStringLiteral(" is Null"));
        return predefinito;
    }
    int64_t n = 0;
    bool pulito = true;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Bool: n = v.toLongLong(); break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: n = v.toULongLong() > uint64_t(massimo) ? massimo + 1 : v.toLongLong(); break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        pulito = std::isfinite(d) && d == std::trunc(d);
        // Checked before the cast, since converting a double beyond the int64_t range is
        // undefined; 9e18 lies just under that limit of about 9.22e18.
        if (!std::isfinite(d) || std::fabs(d) > 9e18) {
            errore(ErroreOverflow, QStringLiteral("%1 %2 does not fit").arg(nome, testoDi(v)));
            return predefinito;
        }
        n = int64_t(std::trunc(d));
        break;
    }
    default: {
        const QString s = testoDi(v);
        pulito = interoPulito(s);
        n = Val(s);
        break;
    }
    }
    // Does not return: 2.5 is logged and read as 2. For intero, 40000.5 is logged twice, here and
    // as too large, and gives the default.
    if (!pulito) errore(ErroreTipo, QStringLiteral("%1 '%2' is not a whole number").arg(nome, testoDi(v)));
    if (n < minimo || n > massimo) {
        errore(ErroreOverflow, QStringLiteral("%1 %2 does not fit").arg(nome).arg(n));
        return predefinito;
    }
    return n;
}

int16_t LetturaRiga::intero(const QString& campo, int16_t predefinito) {
    return int16_t(numero(campo, INT16_MIN, INT16_MAX, predefinito));
}

int32_t LetturaRiga::lungo(const char* campo, int32_t predefinito) {
    return int32_t(numero(QString::fromLatin1(campo), INT32_MIN, INT32_MAX, predefinito));
}

// The default passes the same test as a stored value, so a default of 1 comes back as -1. A stored
// 0.5 is logged, cut to 0 and gives 0.
int16_t LetturaRiga::siNo(const char* campo, int16_t predefinito) {
    return numero(QString::fromLatin1(campo), INT64_MIN, INT64_MAX, predefinito) != 0 ? -1 : 0;
}

std::optional<QString> LetturaRiga::testo(const char* campo) const {
    const QVariant v = rs_.valore(QString::fromLatin1(campo));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return testoDi(v);
}

} // namespace korb
