#pragma once
// Numbers in text. Reading integers follows the classic rule: leading blanks skipped, an
// optional sign, then the leading digits ("-01" is -1, "12ab" is 12, "" and "x" are 0).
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

// Decimal of at least `larghezza` digits, zero-padded, with a leading "-" before the digits of
// a negative value: -1 at width 2 is "-01", 1 is "01", 123 is "123".
QByteArray CifreMinime(int64_t valore, int larghezza);

// Numbers with a fraction on the wire and in stored texts, in one form whatever the locale:
// TestoFloat gives the shortest text that reads back to the same 32-bit value, with "." as
// the decimal separator and no grouping ("100", "0.1", "-2.5", "1e+20"); empty for an
// infinity or a NaN. LeggiFloat reads such a text, and a "," in place of the "." as older
// stations write it; blanks around the number and a leading "+" are allowed, anything else
// (an empty text, trailing characters, a value outside the float range, an infinity or a
// NaN) gives nothing.
QByteArray TestoFloat(float valore);
std::optional<float> LeggiFloat(QByteArrayView testo);

} // namespace korb
