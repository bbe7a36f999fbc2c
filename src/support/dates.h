#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace support {

// A local calendar date and time of day, to the second. Plain value, no time zone.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The current local date and time.
    static DateTime now();

    auto operator<=>(const DateTime&) const = default;
};

// True when year/month/day name a real calendar day (Gregorian, leap years included).
bool isValidDate(int year, int month, int day);

// Expands a two-digit year: 0-29 -> 2000-2029, 30-99 -> 1930-1999.
// REQUIRES: 0 <= twoDigitYear <= 99.
int fullYear(int twoDigitYear);

// Reads a "DDMMYY" date (six digits: day, month, two-digit year expanded by fullYear()).
// Returns nothing when the text is not six digits or names no real day. Time is midnight.
std::optional<DateTime> parseDdMmYy(std::string_view text);

// Reads a date in the system's default form "dd/mm/yyyy" (formatDate's): two-digit day and
// month, four-digit year, "/" between. Returns nothing for any other text or a day that does not
// exist. Time is midnight.
std::optional<DateTime> parseDate(std::string_view text);

// "yymmddhhmm" of `t`, e.g. "2612071530" for 7 December 2026 15:30.
std::string stampYyMmDdHhMm(const DateTime& t);

// "DDMMYY" and "HHMM" of `t`, as the log lines of the imports write them.
std::string formatDdMmYy(const DateTime& t);
std::string formatHhMm(const DateTime& t);

// The system's default form of a date and time, used on log lines: "dd/mm/yyyy hh:mm:ss"
// (day first, as the Spanish regional settings of the stores show it, 24-hour clock, always
// two digits). formatDate/formatTime give the two halves.
std::string formatDateTime(const DateTime& t);
std::string formatDate(const DateTime& t);
std::string formatTime(const DateTime& t);

}  // namespace support
