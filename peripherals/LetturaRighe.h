#pragma once
// Small helpers of the panel table readers.
#include "platform/Recordset.h"

#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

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

// `nome` followed by the number: "Mappa" 2 is "Mappa2". The readers ask for the same names
// on every row, so each is made once (per thread) and then shared.
inline QString numerato(const char* nome, int i) {
    if (i < 0 || i > 999) return QLatin1String(nome) + QString::number(i);
    thread_local std::unordered_map<std::string, std::vector<QString>> fatti;
    std::vector<QString>& v = fatti[nome];
    if (size_t(i) >= v.size()) v.resize(size_t(i) + 1);
    QString& s = v[size_t(i)];
    if (s.isNull()) s = QLatin1String(nome) + QString::number(i);
    return s;
}

} // namespace korb::lettura
