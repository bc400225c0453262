#include "platform/Numeri.h"

#include <gtest/gtest.h>

namespace korb {

TEST(Numeri, ValFollowsTheClassicRule) {
    struct Caso { const char* testo; int64_t atteso; } casi[] = {
        {"-01", -1}, {"12ab", 12}, {"", 0}, {"x", 0}, {"  42", 42}, {"+7", 7}, {"- 3", 0}, {"007", 7},
    };
    for (const auto& c : casi) EXPECT_EQ(Val(QByteArrayView(c.testo)), c.atteso) << c.testo;
}

TEST(Numeri, SixteenBitReadRefusesWhatDoesNotFit) {
    EXPECT_EQ(ValInt16(QByteArrayView("32767")), std::optional<int16_t>(32767));
    EXPECT_EQ(ValInt16(QByteArrayView("-32768")), std::optional<int16_t>(-32768));
    EXPECT_FALSE(ValInt16(QByteArrayView("32768")).has_value());
    EXPECT_FALSE(ValInt16(QByteArrayView("99999999999999999999999")).has_value());
}

TEST(Numeri, FixedWidthDigitsRefuseAValueThatDoesNotFit) {
    EXPECT_EQ(CifreFisse(7, 3), QByteArray("007"));
    EXPECT_EQ(CifreFisse(999, 3), QByteArray("999"));
    EXPECT_TRUE(CifreFisse(1000, 3).isEmpty());
    EXPECT_TRUE(CifreFisse(-1, 3).isEmpty());
}

} // namespace korb
