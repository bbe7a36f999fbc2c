/*
 * Converts between DateTime values and the fixed-width text forms the programs read and write.
 * now() fills one from the local clock, the two parsers reject any text that is not digits in the
 * right places or names no real day, and the formatters zero-pad each field with fmt.
 */
#include "support/dates.h"

#include <fmt/format.h>
#include <ctime>

namespace support {

DateTime DateTime::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // struct tm counts years from 1900 and months from 0, hence the two offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool isValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not, so isValidDate(1900, 2, 29) is
    // false.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

int fullYear(int twoDigitYear) {
    // The pivot is 30: 29 gives 2029, 30 gives 1930.
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<DateTime> parseDdMmYy(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    int part[3];
    for (int i = 0; i < 3; ++i) {
        char hi = text[2 * i], lo = text[2 * i + 1];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
        part[i] = (hi - '0') * 10 + (lo - '0');
    }
    // Fields arrive day, month, year: "311299" gives part {31, 12, 99} and so 31 December 1999.
    int year = fullYear(part[2]);
    if (!isValidDate(year, part[1], part[0])) return std::nullopt;
    return DateTime{year, part[1], part[0], 0, 0, 0};
}

std::optional<DateTime> parseDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    // Reads `digits` decimal digits from `at`; any other character gives -1, which the check below
    // turns into a rejection of the whole text.
    auto number = [&](std::size_t at, std::size_t digits) -> int {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
    if (day < 0 || month < 0 || year < 0 || !isValidDate(year, month, day)) return std::nullopt;
    return DateTime{year, month, day, 0, 0, 0};
}

std::string stampYyMmDdHhMm(const DateTime& t) {
    // Only the last two digits of the year are kept, so 2026 gives "26".
    return fmt::format("{:02}{:02}{:02}{:02}{:02}", t.year % 100, t.month, t.day, t.hour, t.minute);
}

std::string formatDdMmYy(const DateTime& t) {
    return fmt::format("{:02}{:02}{:02}", t.day, t.month, t.year % 100);
}

std::string formatHhMm(const DateTime& t) {
    return fmt::format("{:02}{:02}", t.hour, t.minute);
}

std::string formatDateTime(const DateTime& t) {
    return formatDate(t) + ' ' + formatTime(t);
}

std::string formatDate(const DateTime& t) {
    return fmt::format("{:02}/{:02}/{:04}", t.day, t.month, t.year);
}

std::string formatTime(const DateTime& t) {
    return fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
}

}  // namespace support
