#include "platform/Numeri.h"

#include <limits>

namespace korb {

int64_t Val(QByteArrayView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negativo = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    int64_t v = 0;
    constexpr int64_t limite = std::numeric_limits<int64_t>::max() / 10;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (v > limite) { v = std::numeric_limits<int64_t>::max(); break; }
        v = v * 10 + (t[i] - '0');
    }
    return negativo ? -v : v;
}

int64_t Val(const QString& t) { return Val(QByteArrayView(t.toLatin1())); }

std::optional<int16_t> ValInt16(QByteArrayView t) {
    const int64_t v = Val(t);
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return int16_t(v);
}

std::optional<int16_t> ValInt16(const QString& t) { return ValInt16(QByteArrayView(t.toLatin1())); }

std::optional<int32_t> ValInt32(QByteArrayView t) {
    const int64_t v = Val(t);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(v);
}

QByteArray CifreFisse(int64_t valore, int larghezza) {
    if (valore < 0 || larghezza <= 0) return {};
    QByteArray s = QByteArray::number(qlonglong(valore));
    if (s.size() > larghezza) return {};
    return s.rightJustified(larghezza, '0');
}

} // namespace korb
