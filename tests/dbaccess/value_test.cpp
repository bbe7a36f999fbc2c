/*
 * Checks Value conversions and the ISO date text helpers without a database. errorOf turns a
 * raised error into its number, so that failures compare as integers.
 */
#include <gtest/gtest.h>

#include "dbaccess/error.h"
#include "dbaccess/value.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using testing::errorOf;

TEST(Value, ConvertsLikeTheOldVariants) {
    struct Case {
        Value v;
        long asLong;
        double asDouble;
        const char* asText;
        bool asBool;
    };
    // Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. True reads as -1.
    // Text is parsed after trimming spaces, so " 1.5 " gives 2 yet prints unchanged, and "0" is
    // false. The noon date reads 2.5, with the half day as its fraction.
    const Case cases[] = {
        {Value(), 0, 0, "", false},
        {Value(true), -1, -1, "True", true},
        {Value(false), 0, 0, "False", false},
        {Value(42), 42, 42, "42", true},
        {Value(2.5), 2, 2.5, "2.5", true},  // half to even
        {Value(3.5), 4, 3.5, "3.5", true},
        {Value(-2.5), -2, -2.5, "-2.5", true},
        {Value(1.25), 1, 1.25, "1.25", true},
        {Value(3.0), 3, 3, "3", true},
        {Value("12"), 12, 12, "12", true},
        {Value(" 1.5 "), 2, 1.5, " 1.5 ", true},
        {Value("0"), 0, 0, "0", false},
        {Value("-7"), -7, -7, "-7", true},
        {Value(DateTime{1900, 1, 1, 12, 0, 0}), 2, 2.5, "1900-01-01 12:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asText);
        EXPECT_EQ(c.v.toLong(), c.asLong);
        EXPECT_DOUBLE_EQ(c.v.toDouble(), c.asDouble);
        EXPECT_EQ(c.v.toString(), c.asText);
        EXPECT_EQ(c.v.toBool(), c.asBool);
    }
    EXPECT_TRUE(Value("TRUE").toBool());
    EXPECT_FALSE(Value("false").toBool());
}

TEST(Value, RefusesWhatIsNoNumberOrDoesNotFit) {
    EXPECT_EQ(errorOf([] { Value("abc").toLong(); }), support::kErrTypeMismatch);
    EXPECT_EQ(errorOf([] { Value("").toDouble(); }), support::kErrTypeMismatch);
    EXPECT_EQ(errorOf([] { Value("12abc").toDouble(); }), support::kErrTypeMismatch);
    EXPECT_EQ(errorOf([] { Value("yes").toBool(); }), support::kErrTypeMismatch);
    // Each integer converter checks its own range: 40000 is already too large for toInt, 3e9 for
    // toLong and 1e300 for toInt64.
    EXPECT_EQ(errorOf([] { Value(40000).toInt(); }), support::kErrOverflow);
    EXPECT_EQ(errorOf([] { Value(3e9).toLong(); }), support::kErrOverflow);
    EXPECT_EQ(errorOf([] { Value(1e300).toInt64(); }), support::kErrOverflow);
    EXPECT_EQ(errorOf([] { Value(5).toDate(); }), support::kErrTypeMismatch);
}

TEST(Value, DatesRoundTripThroughIsoText) {
    const DateTime d{2025, 11, 3, 7, 5, 9};
    EXPECT_EQ(toIsoText(d), "2025-11-03 07:05:09");
    EXPECT_EQ(parseIsoText("2025-11-03 07:05:09"), d);
    // The parser also accepts a T separator with milliseconds, and a date alone as midnight.
    EXPECT_EQ(parseIsoText("2025-11-03T07:05:09.000"), d);
    EXPECT_EQ(parseIsoText("2025-11-03"), (DateTime{2025, 11, 3, 0, 0, 0}));
    EXPECT_EQ(Value("2025-11-03 07:05:09").toDate(), d);
    // 30 February, month 13, day-first slashes, hour 25 and text that is no date all raise
    // kConversion.
    for (const char* bad : {"2025-02-30", "2025-13-01", "03/11/2025", "2025-11-03 25:00", "x"}) {
        EXPECT_EQ(errorOf([&] { parseIsoText(bad); }), kConversion) << bad;
    }
}

TEST(Value, IsoTextPadsEveryPartAndKeepsWideYears) {
    const struct {
        DateTime date;
        const char* text;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, "0001-02-03 04:05:06"},
        {{1899, 12, 30, 0, 0, 0}, "1899-12-30 00:00:00"},
        {{9999, 12, 31, 23, 59, 59}, "9999-12-31 23:59:59"},
        {{10000, 1, 1, 0, 0, 0}, "10000-01-01 00:00:00"},
        {{-1, 1, 1, 0, 0, 0}, "-001-01-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toIsoText(c.date), c.text);
}

}  // namespace
}  // namespace dbaccess
