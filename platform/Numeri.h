#pragma once
// Reading numbers from text with the classic rule: leading blanks skipped, an optional
// sign, then the leading digits ("-01" is -1, "12ab" is 12, "" and "x" are 0).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

// The value of the leading number of `testo`. A number beyond the int64 range is refused: 0,
// with one log entry.
int64_t Val(QByteArrayView testo);
int64_t Val(const QString& testo);

// The leading number of `testo` when it fits 16 bits, else nothing, with one
// log entry.
std::optional<int16_t> ValInt16(QByteArrayView testo);
std::optional<int16_t> ValInt16(const QString& testo);

// The same for 32 bits.
std::optional<int32_t> ValInt32(QByteArrayView testo);

// Zero-padded decimal of exactly `larghezza` digits; empty when `valore` is negative or does
// not fit (fixed-width builders refuse such a value instead of emitting a wrong width).
QByteArray CifreFisse(int64_t valore, int larghezza);

} // namespace korb
