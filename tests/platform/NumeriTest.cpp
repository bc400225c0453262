#include "platform/Numeri.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {

TEST(Numeri, ValFollowsTheClassicRule) {
    struct Caso { const char* testo; int64_t atteso; } casi[] = {
        {"-01", -1}, {"12ab", 12}, {"", 0}, {"x", 0}, {"  42", 42}, {"+7", 7}, {"- 3", 0}, {"007", 7},
    };
    for (const auto& c : casi) EXPECT_EQ(Val(QByteArrayView(c.testo)), c.atteso) << c.testo;
}

// The int64 limits themselves read; one digit more is refused with one log entry, never
// wrapped (a sanitizer build would catch the signed overflow).
TEST(Numeri, ValRefusesANumberBeyondSixtyFourBitsWithOneLogEntry) {
    struct Caso { const char* testo; int64_t atteso; int voci; } casi[] = {
        {"9223372036854775807", INT64_MAX, 0},
        {"-9223372036854775808", INT64_MIN, 0},
        {"9223372036854775808", 0, 1},
        {"9223372036854775809", 0, 1},
        {"-9223372036854775809", 0, 1},
        {"  +99999999999999999999999 ", 0, 1},
        {"00000000000000000000000012", 12, 0},
    };
    for (const auto& c : casi) {
        test::CatturaLog log;
        EXPECT_EQ(Val(QByteArrayView(c.testo)), c.atteso) << c.testo;
        EXPECT_EQ(log.totale(), c.voci) << c.testo << "\n" << log.riassunto().toStdString();
    }
}

TEST(Numeri, SixteenBitReadRefusesWhatDoesNotFit) {
    test::CatturaLog log;
    EXPECT_EQ(ValInt16(QByteArrayView("32767")), std::optional<int16_t>(32767));
    EXPECT_EQ(ValInt16(QByteArrayView("-32768")), std::optional<int16_t>(-32768));
    EXPECT_FALSE(ValInt16(QByteArrayView("32768")).has_value());
    EXPECT_FALSE(ValInt16(QByteArrayView("99999999999999999999999")).has_value());
    // Each refusal is one entry; a number beyond 64 bits reads as 0, which fits.
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();
}

TEST(Numeri, FixedWidthDigitsRefuseAValueThatDoesNotFit) {
    EXPECT_EQ(CifreFisse(7, 3), QByteArray("007"));
    EXPECT_EQ(CifreFisse(999, 3), QByteArray("999"));
    EXPECT_TRUE(CifreFisse(1000, 3).isEmpty());
    EXPECT_TRUE(CifreFisse(-1, 3).isEmpty());
}

} // namespace korb
