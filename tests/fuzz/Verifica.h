#pragma once
// What the fuzz targets share: the invariant check, which ends the process so that libFuzzer
// keeps the input (and a regression run fails), and a reader that cuts the fuzz input into
// the values and byte strings a target builds its case from.
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace korb::fuzz {

// Prints where and what, with the bytes involved, and aborts.
[[noreturn]] void Violazione(const char* file, int riga, const char* condizione, QByteArrayView dettaglio);

// Bytes as hexadecimal, for the messages of a violation.
QByteArray Esa(QByteArrayView b);

// The input read front to back; past its end every read gives 0 or nothing.
class Ingresso {
public:
    Ingresso(const uint8_t* dati, size_t n) : d_(reinterpret_cast<const char*>(dati), qsizetype(n)) {}
    bool finito() const { return i_ >= d_.size(); }
    uint8_t byte() { return finito() ? uint8_t(0) : uint8_t(d_[i_++]); }
    int16_t intero16() { return int16_t(byte() | (byte() << 8)); }
    // A length byte, then that many bytes (fewer when the input ends first).
    QByteArray pezzo() { return bytes(byte()); }
    QByteArray bytes(qsizetype n) {
        const qsizetype k = std::min(n, d_.size() - i_);
        const QByteArray r = d_.sliced(i_, k).toByteArray();
        i_ += k;
        return r;
    }
    QByteArray resto() { return bytes(d_.size() - i_); }

private:
    QByteArrayView d_;
    qsizetype i_ = 0;
};

} // namespace korb::fuzz

#define VERIFICA(condizione, dettaglio)                                                          \
    do {                                                                                         \
        if (!(condizione)) ::korb::fuzz::Violazione(__FILE__, __LINE__, #condizione, (dettaglio)); \
    } while (0)
