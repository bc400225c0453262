/*
 * Checks the conversions between numbers and text: whole numbers read leniently, digits written to
 * a fixed or minimum width, and floats written and read back. Whole numbers out of range are
 * refused with a log entry instead of wrapping. Floats must keep their exact bits under locales
 * that use a decimal comma, so the same round-trip table is run again after the locale has been
 * changed.
 */
#include "platform/Numeri.h"
#include "tests/support/Supporto.h"

#include <QLocale>
#include <QStringList>
#include <bit>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korb {

TEST(Numeri, ValFollowsTheClassicRule) {
    // Leading blanks and one sign are accepted, then digits up to the first other character:
    // "12ab" gives 12. In "- 3" the blank after the sign ends the number before it has a digit,
    // hence 0.
    struct Caso { const char* testo; int64_t atteso; } casi[] = {
        {"-01", -1}, {"12ab", 12}, {"", 0}, {"x", 0}, {"  42", 42}, {"+7", 7}, {"- 3", 0}, {"007", 7},
    };
    for (const auto& c : casi) EXPECT_EQ(Val(QByteArrayView(c.testo)), c.atteso) << c.testo;
}

// The int64 limits themselves read; one digit more is refused with one log entry, never
// wrapped (a sanitizer build would catch the signed overflow).
TEST(Numeri, ValRefusesANumberBeyondSixtyFourBitsWithOneLogEntry) {
    // The negative limit is one larger in size than the positive one, so 9223372036854775808 is
    // valid only with a minus. Leading zeros do not count towards the size: 26 digits can still
    // read as 12.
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
        // Created anew for each row, so the count covers this single conversion.
        test::CatturaLog log;
        EXPECT_EQ(Val(QByteArrayView(c.testo)), c.atteso) << c.testo;
        EXPECT_EQ(log.totale(), c.voci) << c.testo << "\n" << log.riassunto().toStdString();
    }
}

TEST(Numeri, SixteenBitReadRefusesWhatDoesNotFit) {
    test::CatturaLog log;
    EXPECT_EQ(ValInt16(QByteArrayView("32767")), std::optional<int16_t>(32767));
    EXPECT_EQ(ValInt16(QByteArrayView("-32768")), std::optional<int16_t>(-32768));
    // One above the limit gives no value; cut down to 16 bits it would turn into -32768.
    EXPECT_FALSE(ValInt16(QByteArrayView("32768")).has_value());
    EXPECT_FALSE(ValInt16(QByteArrayView("99999999999999999999999")).has_value());
    // Each refusal is one entry; a number beyond 64 bits reads as 0, which fits.
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();
}

TEST(Numeri, FixedWidthDigitsRefuseAValueThatDoesNotFit) {
    EXPECT_EQ(CifreFisse(7, 3), QByteArray("007"));
    EXPECT_EQ(CifreFisse(999, 3), QByteArray("999"));
    // An empty result marks a value that does not fit. 1000 needs four digits, and a fixed field
    // of digits has no place for the sign of -1. Cutting would give a wrong number that looks
    // right.
    EXPECT_TRUE(CifreFisse(1000, 3).isEmpty());
    EXPECT_TRUE(CifreFisse(-1, 3).isEmpty());
}

TEST(Numeri, MinimumWidthDigitsKeepTheSign) {
    // The width counts digits without the sign: -1 at width 2 gives "-01", three characters. It is
    // a minimum, so 1002 at width 3 is written whole.
    struct Caso { int64_t valore; int larghezza; const char* atteso; } casi[] = {
        {-1, 2, "-01"}, {1, 2, "01"}, {0, 2, "00"}, {5, 1, "5"}, {3, 3, "003"}, {-12, 3, "-012"}, {123, 2, "123"},
        {-32768, 2, "-32768"}, {1002, 3, "1002"},
    };
    for (const auto& c : casi) EXPECT_EQ(CifreMinime(c.valore, c.larghezza), QByteArray(c.atteso)) << c.valore;
}

namespace {

// Values whose text must read back to the very same 32-bit pattern, with the text expected
// where it is short enough to state.
struct Virgola { float valore; const char* testo; };
// A null text means only the round trip is checked. The values include neighbours that differ in
// the last bit, such as the float just above 1, and the largest, smallest normal and smallest
// subnormal ones, where too few digits would read back as another number.
const Virgola virgole[] = {
    {100.0f, "100"}, {0.1f, "0.1"}, {-2.5f, "-2.5"}, {250.5f, "250.5"}, {1e6f, "1e+06"}, {0.0f, "0"}, {-0.0f, "-0"},
    {1.0f / 3.0f, nullptr}, {123.456f, nullptr}, {16777216.0f, nullptr}, {3.14159274f, nullptr},
    {std::nextafter(1.0f, 2.0f), nullptr}, {std::numeric_limits<float>::max(), nullptr},
    {std::numeric_limits<float>::lowest(), nullptr}, {std::numeric_limits<float>::min(), nullptr},
    {std::numeric_limits<float>::denorm_min(), nullptr}, {-1234.5678f, nullptr}, {9600.0f, nullptr},
};

// The table's round trip; failures name the value and the locale in force.
void andataERitorno(const QString& dove) {
    for (const Virgola& v : virgole) {
        const QByteArray t = TestoFloat(v.valore);
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(dove, QString::fromLatin1(t)).toStdString());
        EXPECT_FALSE(t.contains(',')) << "the separator is always a point";
        if (v.testo) {
            EXPECT_EQ(t, QByteArray(v.testo));
        }
        const std::optional<float> letto = LeggiFloat(t);
        ASSERT_TRUE(letto.has_value());
        // Bits are compared because == treats -0 and 0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(*letto), std::bit_cast<uint32_t>(v.valore));
    }
}

} // namespace

TEST(Numeri, FloatsRoundTripBitExactWhateverTheLocale) {
    andataERitorno(QStringLiteral("default locale"));

    // Qt's default locale with a decimal comma.
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Makes sure the comma is really in force; otherwise the second pass would only repeat the
    // first.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    andataERitorno(QStringLiteral("QLocale it_IT"));

    // The C library's locale too, where a locale with a decimal comma is installed.
    const std::string cPrima = std::setlocale(LC_ALL, nullptr);
    QStringList provati;
    for (const char* nome : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT", "de_DE"}) {
        // setlocale returns null for a locale that is not installed and leaves the current one
        // unchanged, so the name is passed over.
        if (!std::setlocale(LC_ALL, nome)) continue;
        if (std::localeconv()->decimal_point == std::string(",")) {
            provati << QLatin1String(nome);
            andataERitorno(QStringLiteral("C locale %1").arg(QLatin1String(nome)));
        }
    }
    // The earlier name was copied into a std::string because later setlocale calls may overwrite
    // the buffer it came from.
    std::setlocale(LC_ALL, cPrima.c_str());
    QLocale::setDefault(prima);
    if (provati.isEmpty()) std::printf("[ note ] no C locale with a decimal comma is installed: checked under Qt's only\n");
}

TEST(Numeri, FloatReaderTakesAPointOrACommaAndNothingElse) {
    // One separator is allowed, point or comma, and no grouping, so "1,2.3" and "1 000" are
    // refused. "1e39" is well formed but exceeds the largest float, about 3.4e38, and must not
    // become infinity.
    struct Caso { const char* testo; std::optional<float> atteso; } casi[] = {
        {"1.5", 1.5f}, {"1,5", 1.5f}, {"-0,25", -0.25f}, {"  2.5 ", 2.5f}, {"+3", 3.0f}, {"100", 100.0f},
        {"1e+06", 1e6f}, {"1,5E+3", 1500.0f}, {".5", 0.5f},
        {"", std::nullopt}, {" ", std::nullopt}, {"1.2.3", std::nullopt}, {"1,2.3", std::nullopt},
        {"1 000", std::nullopt}, {"1.5x", std::nullopt}, {"abc", std::nullopt}, {"1e39", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"++1", std::nullopt},
        {"+-1", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(LeggiFloat(QByteArrayView(c.testo)), c.atteso) << '"' << c.testo << '"';
}

TEST(Numeri, FloatWriterHasNoTextForWhatIsNotANumber) {
    // The reader refuses an empty text, so a value without a number cannot come back as one.
    EXPECT_TRUE(TestoFloat(std::numeric_limits<float>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(TestoFloat(std::numeric_limits<float>::infinity()).isEmpty());
    EXPECT_TRUE(TestoFloat(-std::numeric_limits<float>::infinity()).isEmpty());
}

} // namespace korb
