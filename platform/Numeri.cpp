/*
 * Converts numbers to text and back without depending on the locale. Leggi does the integer
 * reading for Val and ValIn, which differ in what they make of a value that does not fit: Val
 * gives 0, ValIn nothing, and both log it. CifreFisse, TestoFloat and LeggiFloat answer with an
 * empty result and log nothing.
 */
#include "platform/Numeri.h"

#include "platform/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korb {

namespace {

// The classic reading; `fuori` tells a number beyond the int64 range (the result is then 0).
int64_t Leggi(QByteArrayView t, bool& fuori) {
    fuori = false;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negativo = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    // The magnitude is gathered unsigned against the limit of its sign, so that no step can
    // overflow: INT64_MAX for a positive number, its magnitude + 1 for a negative one.
    const uint64_t limite = uint64_t(std::numeric_limits<int64_t>::max()) + (negativo ? 1 : 0);
    uint64_t v = 0;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
        const uint64_t cifra = uint64_t(t[i] - '0');
        // Tests v * 10 + cifra <= limite without computing it. With the positive limit
        // 9223372036854775807 and v at 922337203685477580, a digit 7 passes and an 8 does not,
        // since (limite - 8) / 10 is one less than v. For a negative number the limit is one
        // higher and the 8 passes.
        if (v > (limite - cifra) / 10) {
            fuori = true;
            return 0;
        }
        v = v * 10 + cifra;
    }
    if (!negativo) return int64_t(v);
    // The magnitude of the minimum has no positive int64, so negating it would overflow; it is
    // returned directly.
    return v == limite ? std::numeric_limits<int64_t>::min() : -int64_t(v);
}

} // namespace

int64_t Val(QByteArrayView t) {
    bool fuori = false;
    const int64_t v = Leggi(t, fuori);
    if (fuori) Log::istanza().Scrivi(0, 0, 0, QStringLiteral("Val: number out of range, 0 used: \"%1\"").arg(Leggibile(t, 40)));
    return v;
}

int64_t Val(const QString& t) { return Val(QByteArrayView(t.toLatin1())); }

namespace {
template <class T>
std::optional<T> ValIn(QByteArrayView t, const char* chi) {
    bool fuori = false;
    const int64_t v = Leggi(t, fuori);
    // Text without digits reads as 0 and fits, so an empty field gives 0, not nullopt; "40000"
    // passes for 32 bits and is refused for 16.
    if (!fuori && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) return T(v);
    Log::istanza().Scrivi(0, 0, 0, QStringLiteral("%1: \"%2\" does not fit, refused").arg(QLatin1String(chi), Leggibile(t, 40)));
    return std::nullopt;
}
} // namespace

std::optional<int16_t> ValInt16(QByteArrayView t) { return ValIn<int16_t>(t, "ValInt16"); }

std::optional<int16_t> ValInt16(const QString& t) { return ValInt16(QByteArrayView(t.toLatin1())); }

std::optional<int32_t> ValInt32(QByteArrayView t) { return ValIn<int32_t>(t, "ValInt32"); }

QByteArray CifreFisse(int64_t valore, int larghezza) {
    if (valore < 0 || larghezza <= 0) return {};
    QByteArray s = QByteArray::number(qlonglong(valore));
    // rightJustified pads but does not cut: at width 3, 7 becomes "007", while 1000 would keep its
    // four digits.
    if (s.size() > larghezza) return {};
    return s.rightJustified(larghezza, '0');
}

QByteArray CifreMinime(int64_t valore, int larghezza) {
    if (valore == std::numeric_limits<int64_t>::min()) return QByteArray::number(qlonglong(valore));
    const QByteArray cifre = QByteArray::number(qlonglong(valore < 0 ? -valore : valore)).rightJustified(larghezza, '0');
    return valore < 0 ? "-" + cifre : cifre;
}

QByteArray TestoFloat(float valore) {
    if (!std::isfinite(valore)) return {};
    char testo[32];
    const std::to_chars_result r = std::to_chars(testo, testo + sizeof testo, valore);
    if (r.ec != std::errc()) return {};
    return QByteArray(testo, int(r.ptr - testo));
}

std::optional<float> LeggiFloat(QByteArrayView t) {
    qsizetype i = 0, n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    while (n > i && (t[n - 1] == ' ' || t[n - 1] == '\t')) --n;
    const bool piu = i < n && t[i] == '+';
    if (piu) ++i;
    if (i >= n || n - i > 64) return std::nullopt;
    char testo[64];
    int separatori = 0;
    for (qsizetype k = i; k < n; ++k) {
        char c = t[k];
        if (c == ',' || c == '.') {
            c = '.';
            ++separatori;
        }
        testo[k - i] = c;
    }
    // from_chars takes a minus but no plus, so the plus was skipped by hand; without this test
    // "+-1" would read as -1. Two separators, as in "1.234,5", are refused.
    if (separatori > 1 || testo[0] == '+' || (piu && testo[0] == '-')) return std::nullopt;
    const char* fine = testo + (n - i);
    float valore = 0;
    const std::from_chars_result r = std::from_chars(testo, fine, valore, std::chars_format::general);
    // from_chars also accepts "inf" and "nan" and stops without an error at the first foreign
    // character, hence the tests of the value and of the end.
    if (r.ec != std::errc() || r.ptr != fine || !std::isfinite(valore)) return std::nullopt;
    return valore;
}

} // namespace korb
