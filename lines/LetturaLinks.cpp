#include "lines/LetturaLinks.h"

#include "base/Routine.h"
#include "platform/Impostazioni.h"
#include "platform/Numeri.h"

#include <cmath>
#include <limits>

namespace korb {

namespace {

constexpr int32_t ErroreOverflow = 6;      // a number beyond 16 bits
constexpr int32_t ErroreTipo = 13;         // not a whole number
constexpr int32_t ErroreNull = 94;         // Null where a number belongs

bool nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString testoDi(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
}

// Blanks, an optional sign and at least one digit, nothing else.
bool interoPulito(const QString& s) {
    const QString t = s.trimmed();
    int i = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!t[i].isDigit() || t[i].unicode() > '9') return false;
    return true;
}

} // namespace

LetturaLinks::LetturaLinks(const Recordset& rs, Passi& passi, QString tabella)
    : rs_(rs), passi_(passi), tabella_(std::move(tabella)) {}

void LetturaLinks::errore(int32_t numero, const QString& dettaglio) {
    errori_ = true;
    RegErrore(0, 0, numero,
              QStringLiteral("Links.mdb %1 row %2: %3").arg(tabella_).arg(rs_.lungo(ColonnaRiga)).arg(dettaglio));
    passi_.errore(numero);
}

int16_t LetturaLinks::intero(const QString& campo) {
    const QVariant v = rs_.valore(campo);
    if (nullo(v)) {
        errore(ErroreNull, campo + QStringLiteral(" is Null"));
        return 0;
    }
    qint64 n = 0;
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
    case QMetaType::ULongLong:
        n = v.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        pulito = std::isfinite(d) && d == std::trunc(d);
        n = std::isfinite(d) && std::fabs(d) < 9e18 ? qint64(std::trunc(d)) : 0;
        break;
    }
    default: {
        const QString s = testoDi(v);
        pulito = interoPulito(s);
        n = Val(s);
        break;
    }
    }
    if (!pulito) errore(ErroreTipo, QStringLiteral("%1 '%2' is not a whole number").arg(campo, testoDi(v)));
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max()) {
        errore(ErroreOverflow, QStringLiteral("%1 %2 does not fit 16 bits").arg(campo).arg(n));
        return 0;
    }
    return int16_t(n);
}

int16_t LetturaLinks::siNo(const char* campo) { return intero(campo) != 0 ? -1 : 0; }

bool LetturaLinks::testo(const char* campo, QString& destinazione, bool taglia) {
    const QVariant v = rs_.valore(QString::fromLatin1(campo));
    if (nullo(v)) return false;
    const QString s = testoDi(v);
    destinazione = taglia ? s.trimmed() : s;
    return true;
}

QString LetturaLinks::chiave(const char* campo, const Impostazioni& impostazioni) {
    const QVariant v = rs_.valore(QString::fromLatin1(campo));
    return nullo(v) ? impostazioni.ChiaveLinkPredefinita() : DecodificaPassword(testoDi(v));
}

} // namespace korb
