#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// Reads the number at the start of `text` the way the old leading-number reader did: spaces
// anywhere are skipped, then an optional sign, digits and at most one "." as decimal point;
// reading stops at the first other character. Returns 0 when no digit was read. Never fails and
// does not depend on the locale.
//   "  12.50" -> 12.5, "12,50" -> 12, "1 2" -> 12, "-3x" -> -3, "" -> 0, "x" -> 0
double val(std::string_view text) noexcept;

// True when the whole of `text` is a number by the regional settings: optional spaces around,
// an optional sign, digits with at most one regional decimal separator (at least one digit in
// all) and an optional exponent ("E" or "e", optional sign, digits), whose value fits a double.
// Empty or blank -> false. Exactly the texts that toDouble() accepts.
bool isNumeric(std::string_view text);

// Converts `text` to a double using the regional decimal separator (see decimalSeparator()).
// Throws RuntimeError kErrTypeMismatch (13, "Type mismatch") when isNumeric(text) is false,
// and kErrOverflow (6) when the value does not fit in a double.
double toDouble(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Throws RuntimeError kErrOverflow (6, "Overflow") when the rounded value does not
// fit the target type (or is not finite).
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// Text forms: the text is read as by toDouble() (regional decimal separator, spaces around
// allowed), then rounded as above. Blank or non-numeric text throws kErrTypeMismatch (13);
// a value out of range throws kErrOverflow (6).
std::int16_t toInt16(std::string_view text);
std::int32_t toInt32(std::string_view text);

// The decimal separator of the process locale: the LC_NUMERIC category named by the environment
// (LC_ALL, then LC_NUMERIC, then LANG), whatever setlocale() the program did or did not call.
// Looked up once per process and cached; "." when the locale cannot be loaded. Thread-safe.
char decimalSeparator();

// Forgets the cached separator so that the next call looks the environment up again. For tests
// that change the locale variables; not meant to be called while other threads convert.
void refreshDecimalSeparator();

// Formats a whole number by a zero-digit pattern such as "000000", "0000" or "00": at least as
// many digits as the pattern has zeros, padded with leading zeros; a longer number is written in
// full; a negative number gets its "-" before the padding ("-0042" for -42 with "0000").
// REQUIRES: `pattern` consists of '0' characters only.
std::string formatNumber(long long value, std::string_view pattern);

// The EAN-13 (GS1) check digit of `digits`: digits at odd positions counted once, at even
// positions three times (positions counted from the left, for an even-length text such as the
// 12 digits of an EAN-13); result 10 - total mod 10, where 10 becomes 0.
// Throws RuntimeError kErrTypeMismatch when `digits` holds anything but the digits 0-9.
int eanCheckDigit(std::string_view digits);

}  // namespace support
