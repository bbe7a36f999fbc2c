#include "support/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "locale_guard.h"
#include "support/runtime_error.h"

namespace support {
namespace {

using testing::LocaleGuard;

// Asserts that `call` throws RuntimeError with `number`.
template <typename Call>
void expectError(int number, Call call, const std::string& input) {
    // The test fails when call returns normally, and the error number is checked when call throws
    // RuntimeError.
    try {
        call();
        ADD_FAILURE() << "no error for \"" << input << "\"";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), number) << "input \"" << input << "\": " << e.description();
    }
}

TEST(Val, ReadsTheLeadingNumber) {
    static const struct {
        const char* text;
        double value;
    } cases[] = {
        {"  12.50", 12.5}, {"12,50", 12}, {"1 2", 12},     {"-3x", -3},    {"", 0},
        {"x", 0},          {"+7", 7},     {"- 4.5", -4.5}, {"1.2.3", 1.2}, {".5", 0.5},
        {"12.", 12},       {"007", 7},    {"3-4", 3},      {"--3", 0},     {"1e3", 1},
        {"   ", 0},        {"-", 0},      {"B", 0},        {"2B", 2},      {"\t9", 9},
    };
    // val skips spaces and tabs anywhere and stops at the first character it cannot use, such as
    // ',', 'e' or a second sign, so "1 2" is 12, "1e3" is 1 and "--3" is 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, IgnoresTheLocale) {
    LocaleGuard spanish("es_ES.UTF-8");
    // The C library is switched to the Spanish locale as well, yet val still reads '.' and stops
    // at ','; the locale is set back to C at the end.
    std::setlocale(LC_ALL, "");
    EXPECT_DOUBLE_EQ(val("12.50"), 12.5);
    EXPECT_DOUBLE_EQ(val("12,50"), 12);
    std::setlocale(LC_ALL, "C");
}

TEST(WholeNumbers, RoundHalvesToEven) {
    static const struct {
        double value;
        int rounded;
    } cases[] = {
        {2.5, 2},    {3.5, 4},    {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {12.0, 12}, {-7.6, -8}, {32767.4, 32767},
    };
    // Halves go to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2), and every other value goes to
    // the nearest whole number.
    for (const auto& c : cases) {
        EXPECT_EQ(toInt16(c.value), c.rounded) << c.value;
        EXPECT_EQ(toInt32(c.value), c.rounded) << c.value;
    }
}

TEST(WholeNumbers, OverflowAtTheLimitsOfTheType) {
    EXPECT_EQ(toInt16(-32768.0), -32768);
    EXPECT_EQ(toInt16(-32768.5), -32768);  // the half goes to the even neighbour, inside
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(toInt32(-2147483648.0), -2147483647 - 1);
    // 32767.5 rounds to the even 32768, which is out of range, while -32768.5 rounds to -32768 and
    // fits.
    for (double v : {32767.5, 32768.0, -32769.0, 1e300}) {
        expectError(
            kErrOverflow, [&] { toInt16(v); }, std::to_string(v));
    }
    // NaN is reported as an overflow too.
    for (double v : {2147483647.5, 2147483648.0, -2147483649.0, HUGE_VAL, double(NAN)}) {
        expectError(
            kErrOverflow, [&] { toInt32(v); }, std::to_string(v));
    }
    // Text that parses but does not fit is an overflow, not a type mismatch.
    expectError(
        kErrOverflow, [] { toInt32(std::string_view("3000000000")); }, "3000000000");
    expectError(
        kErrOverflow, [] { toInt16(std::string_view("40000")); }, "40000");
}

TEST(WholeNumbers, FromText) {
    LocaleGuard c("C");
    // Text is rounded in the same way, so "2.5" gives 2 and "3.5" gives 4, and an exponent is
    // accepted.
    EXPECT_EQ(toInt32(std::string_view(" 42 ")), 42);
    EXPECT_EQ(toInt32(std::string_view("-17")), -17);
    EXPECT_EQ(toInt32(std::string_view("2.5")), 2);
    EXPECT_EQ(toInt32(std::string_view("3.5")), 4);
    EXPECT_EQ(toInt16(std::string_view("1e3")), 1000);
    EXPECT_EQ(toInt16(std::string_view("000123")), 123);
    // Plain digits take a short way up to nine of them, the full grammar beyond.
    EXPECT_EQ(toInt32(std::string_view("0")), 0);
    // Nine digits reach at most 999999999, below 2147483647, so the ten-digit value must still
    // convert exactly.
    EXPECT_EQ(toInt32(std::string_view("999999999")), 999999999);
    EXPECT_EQ(toInt32(std::string_view("2147483647")), 2147483647);
    // Leading zeros are accepted, so six characters give 32767.
    EXPECT_EQ(toInt16(std::string_view("032767")), 32767);
}

TEST(WholeNumbers, BlankOrNonNumericTextIsATypeMismatch) {
    LocaleGuard c("C");
    for (const char* text :
         {"", "   ", "x", "12x", "1 2", "--1", "1.2.3", "1e", ".", "-", "0x10"}) {
        // Each text fails for both sizes with kErrTypeMismatch: "0x10" is not read as hex, "1e"
        // lacks exponent digits and "." has no digit.
        expectError(
            kErrTypeMismatch, [&] { toInt32(std::string_view(text)); }, text);
        expectError(
            kErrTypeMismatch, [&] { toInt16(std::string_view(text)); }, text);
    }
    try {
        toInt32(std::string_view("abc"));
    } catch (const RuntimeError& e) {
        // The description is a fixed text that does not include the input.
        EXPECT_EQ(e.description(), "Type mismatch");
    }
}

TEST(IsNumeric, FollowsTheRegionalSeparator) {
    static const struct {
        const char* text;
        bool inC;
        bool inSpanish;
    } cases[] = {
        {"12", true, true},    {" -12.5 ", true, false},  {"12,5", false, true},
        {"+1e5", true, true},  {"1.5E-3", true, false},   {"1,5e+3", false, true},
        {"", false, false},    {"  ", false, false},      {".5", true, false},
        {"5.", true, false},   {"1 2", false, false},     {"1e", false, false},
        {"abc", false, false}, {"1.000,5", false, false}, {"\t7\t", true, true},
    };
    {
        // In C only '.' separates decimals and in Spanish only ','; "1.000,5" fails in both
        // because no group separator is accepted.
        LocaleGuard c("C");
        for (const auto& t : cases)
            EXPECT_EQ(isNumeric(t.text), t.inC) << '"' << t.text << '"';
    }
    {
        LocaleGuard spanish("es_ES.UTF-8");
        for (const auto& t : cases) {
            EXPECT_EQ(isNumeric(t.text), t.inSpanish) << '"' << t.text << '"';
        }
    }
}

TEST(ToDouble, UsesTheSeparatorOfTheEnvironmentLocale) {
    {
        LocaleGuard spanish("es_ES.UTF-8");
        // es_ES uses ',' as the decimal separator, so text with '.' is a type mismatch, and
        // toInt32 rounds "2,5" to 2.
        EXPECT_EQ(decimalSeparator(), ',');
        EXPECT_DOUBLE_EQ(toDouble("12,50"), 12.5);
        EXPECT_DOUBLE_EQ(toDouble(" -0,25 "), -0.25);
        expectError(
            kErrTypeMismatch, [] { toDouble("12.50"); }, "12.50");
        EXPECT_EQ(toInt32(std::string_view("2,5")), 2);
    }
    {
        LocaleGuard c("C");
        EXPECT_EQ(decimalSeparator(), '.');
        EXPECT_DOUBLE_EQ(toDouble("12.50"), 12.5);
        expectError(
            kErrTypeMismatch, [] { toDouble("12,50"); }, "12,50");
    }
}

TEST(ToDouble, LocaleVariablesTakePrecedenceInOrder) {
    LocaleGuard unsetAll("");  // an empty LC_ALL is ignored, as setlocale ignores it
    auto& env = unsetAll.env();
    // LC_NUMERIC takes precedence over LANG, so ',' comes from es_ES even though LANG is C.
    env.set("LC_NUMERIC", "es_ES.UTF-8");
    env.set("LANG", "C");
    // refreshDecimalSeparator is called after each change because these variables are set
    // directly, without a new LocaleGuard.
    refreshDecimalSeparator();
    EXPECT_EQ(decimalSeparator(), ',');
    // With LC_NUMERIC unset, LANG decides.
    env.set("LC_NUMERIC", nullptr);
    env.set("LANG", "es_ES.UTF-8");
    refreshDecimalSeparator();
    EXPECT_EQ(decimalSeparator(), ',');
    // A locale that cannot be loaded falls back to '.'.
    env.set("LANG", "no_SUCH.locale");
    refreshDecimalSeparator();
    EXPECT_EQ(decimalSeparator(), '.');
}

TEST(ToDouble, ExtremeValues) {
    LocaleGuard c("C");
    EXPECT_DOUBLE_EQ(toDouble("1e-400"), 0.0);
    expectError(
        kErrOverflow, [] { toDouble("1e400"); }, "1e400");
    EXPECT_FALSE(isNumeric("1e400"));
    // Two hundred ones make about 1.11e199, which is within double range, so long digit strings
    // convert.
    EXPECT_DOUBLE_EQ(toDouble(std::string(200, '1')), 1.1111111111111111e199);
    // Any number of leading spaces is accepted.
    EXPECT_TRUE(isNumeric(std::string(300, ' ') + "5"));
}

TEST(FormatNumber, PadsWithZeros) {
    static const struct {
        long long value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {42, "000000", "000042"},
        {123456, "000000", "123456"},
        {1234567, "000000", "1234567"},
        {7, "0000", "0007"},
        {0, "00", "00"},
        {5, "", "5"},
        {-42, "0000", "-0042"},
        {-9223372036854775807LL - 1, "0", "-9223372036854775808"},
    };
    // Each '0' in the pattern sets one minimum digit, longer values are not cut, and the sign goes
    // before the padding, so -42 with "0000" gives -0042.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.value;
}

TEST(EanCheckDigit, OfKnownCodes) {
    static const struct {
        const char* digits;
        int check;
    } cases[] = {
        {"400638133393", 1},                  // 4006381333931
        {"590123412345", 7},                  // 5901234123457
        {"550000000000", 0},                  // total 5 + 15 = 20: the 10 becomes 0
        {"000000000000", 0}, {"9638507", 4},  // EAN-8 96385074: weights from the right
    };
    // Digits are weighted 3, 1, 3, … from the right, and the check digit is what brings the total
    // up to a multiple of 10. For 9638507 the total is 21+0+15+8+9+6+27 = 86, so the check digit
    // is 4.
    for (const auto& c : cases)
        EXPECT_EQ(eanCheckDigit(c.digits), c.check) << c.digits;
    // A non-digit is a type mismatch.
    expectError(
        kErrTypeMismatch, [] { eanCheckDigit("12345678901x"); }, "12345678901x");
}

}  // namespace
}  // namespace support
