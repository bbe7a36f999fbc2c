/*
 * Tests the date helpers. Two-digit years map to 1930–2029, ddmmyy and dd/mm/yyyy text parse to a
 * DateTime or to an empty optional when a field or the day of the month is invalid, and the stamp
 * and format functions zero-pad every field. DateTime::now is checked against the C library's
 * local time.
 */
#include "support/dates.h"

#include <gtest/gtest.h>

#include <ctime>

namespace support {
namespace {

TEST(Dates, TwoDigitYearsPivotAtThirty) {
    static const struct {
        int yy;
        int year;
    } cases[] = {{0, 2000}, {7, 2007}, {29, 2029}, {30, 1930}, {85, 1985}, {99, 1999}};
    // Years 00–29 go to the 2000s and 30–99 to the 1900s, so 29 gives 2029 and 30 gives 1930.
    for (const auto& c : cases)
        EXPECT_EQ(fullYear(c.yy), c.year) << c.yy;
}

TEST(Dates, ParsesDdMmYy) {
    // The fields are day, month and two-digit year, so 071226 is 7 December 2026.
    EXPECT_EQ(parseDdMmYy("071226"), (DateTime{2026, 12, 7, 0, 0, 0}));
    EXPECT_EQ(parseDdMmYy("290200"), (DateTime{2000, 2, 29, 0, 0, 0}));  // 2000 is a leap year
    EXPECT_EQ(parseDdMmYy("311299"), (DateTime{1999, 12, 31, 0, 0, 0}));
    // Each bad input has a wrong length, a non-digit, a day or month that is zero or out of range,
    // a day the month lacks, or a space where a digit belongs.
    for (const char* bad : {"", "07122", "0712260", "0a1226", "321226", "001226", "071326",
                            "070026", "290230", " 71226", "31 0499"}) {
        EXPECT_FALSE(parseDdMmYy(bad).has_value()) << '"' << bad << '"';
    }
    EXPECT_FALSE(parseDdMmYy("290230").has_value());  // 1930 is not a leap year
    EXPECT_TRUE(parseDdMmYy("290296").has_value());   // 1996 is
}

TEST(Dates, ParsesTheDefaultDateForm) {
    EXPECT_EQ(parseDate("03/11/2025"), (DateTime{2025, 11, 3, 0, 0, 0}));
    EXPECT_EQ(parseDate("29/02/2000"), (DateTime{2000, 2, 29, 0, 0, 0}));
    // formatDate keeps only the date, so parsing it back gives midnight and drops the 05:03:09.
    EXPECT_EQ(parseDate(formatDate(DateTime{2026, 12, 7, 5, 3, 9})), (DateTime{2026, 12, 7}));
    for (const char* bad :
         {"", "3/11/2025", "03/11/25", "03-11-2025", "2025-11-03", "32/11/2025", "29/02/2025",
          "00/11/2025", "03/13/2025", "03/11/2025 ", "0a/11/2025", "03/11/-025"}) {
        EXPECT_FALSE(parseDate(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(Dates, Formats) {
    const DateTime t{2026, 12, 7, 5, 3, 9};
    // Only the last two digits of the year are kept, and every field keeps its leading zero, so
    // 2000-01-02 23:59 gives 0001022359.
    EXPECT_EQ(stampYyMmDdHhMm(t), "2612070503");
    EXPECT_EQ(stampYyMmDdHhMm(DateTime{2000, 1, 2, 23, 59, 59}), "0001022359");
    EXPECT_EQ(formatDdMmYy(t), "071226");
    EXPECT_EQ(formatHhMm(t), "0503");
    EXPECT_EQ(formatDateTime(t), "07/12/2026 05:03:09");
    EXPECT_EQ(formatDate(t), "07/12/2026");
    EXPECT_EQ(formatTime(t), "05:03:09");
}

TEST(Dates, NowIsTheLocalTime) {
    std::time_t before = std::time(nullptr);
    DateTime now = DateTime::now();
    std::time_t after = std::time(nullptr);
    std::tm tm{};
    tm.tm_year = now.year - 1900;
    tm.tm_mon = now.month - 1;
    tm.tm_mday = now.day;
    tm.tm_hour = now.hour;
    tm.tm_min = now.minute;
    tm.tm_sec = now.second;
    // With tm_isdst = -1, mktime decides for itself whether daylight saving applies, so the local
    // time converts back to a time_t that can be compared with the two readings.
    tm.tm_isdst = -1;
    std::time_t back = std::mktime(&tm);
    EXPECT_GE(back, before - 1);  // a daylight-saving change in between may shift one way
    EXPECT_LE(back, after + 1);
    EXPECT_TRUE(isValidDate(now.year, now.month, now.day));
}

}  // namespace
}  // namespace support
