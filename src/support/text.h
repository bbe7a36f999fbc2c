#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character helpers for UTF-8 text. Positions and lengths count characters (code points), not
// bytes: the columns of a data line are counted on the decoded line. Malformed bytes, which a
// strict decode never lets through, count as one character each.
namespace support {

// Number of characters in `s`.
std::size_t charLength(std::string_view s) noexcept;

// Characters `start` (counted from 1) to start + count - 1, like the old Mid: a start beyond
// the end gives "", a count reaching beyond the end stops at the end.
// REQUIRES: start >= 1.
std::string_view mid(std::string_view s, std::size_t start, std::size_t count) noexcept;
// From character `start` (counted from 1) to the end.
std::string_view mid(std::string_view s, std::size_t start) noexcept;

// The first / last `count` characters (all of `s` when it is shorter).
std::string_view left(std::string_view s, std::size_t count) noexcept;
std::string_view right(std::string_view s, std::size_t count) noexcept;

// Without leading and/or trailing spaces (' ' only, like the old Trim; tabs are kept).
std::string_view trim(std::string_view s) noexcept;
std::string_view trimLeft(std::string_view s) noexcept;
std::string_view trimRight(std::string_view s) noexcept;

// Upper / lower case of ASCII and of the Latin-1 letters (ñ/Ñ, á/Á, ü/Ü, ç/Ç, ...); every other
// character is copied unchanged. ß and ÿ have no single-character upper case and are kept.
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);

// Replaces the accented Latin-1 letters by their base letter (á -> a, Ñ -> N, ç -> c, ü -> u);
// every other character is copied unchanged.
std::string removeAccents(std::string_view s);

// Case-insensitive equality by toLower() (ASCII and Latin-1 letters).
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace support
