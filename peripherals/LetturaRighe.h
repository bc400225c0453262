#pragma once
// Small helpers of the panel table readers.
#include "platform/Recordset.h"

#include <QString>

namespace korb::lettura {

// True when the current row has no value in `campo` (Null or no such column).
inline bool nullo(const Recordset& rs, const QString& campo) {
    const QVariant v = rs.valore(campo);
    return !v.isValid() || v.isNull();
}

// The text without its leading and trailing blanks (only spaces count).
inline QString senzaBlank(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// `nome` followed by the number: "Mappa" 2 is "Mappa2".
inline QString numerato(const char* nome, int i) { return QLatin1String(nome) + QString::number(i); }

} // namespace korb::lettura
