#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The smallest UTF-8 steps, shared by the text and code page helpers and by the ui controls.
namespace support::utf8 {

// Length of the well-formed sequence starting at s[i], or 0 when it is malformed (truncated,
// overlong, a surrogate, beyond U+10FFFF, or a stray continuation byte).
// REQUIRES: i < s.size().
std::size_t sequenceLength(std::string_view s, std::size_t i) noexcept;

// Decodes the well-formed sequence of `len` bytes at s[i].
char32_t decode(std::string_view s, std::size_t i, std::size_t len) noexcept;

// Appends the UTF-8 form of `cp`.
void append(std::string& out, char32_t cp);

// The byte size of the character starting at s[i]: its sequence, or 1 for a malformed byte.
inline std::size_t charSize(std::string_view s, std::size_t i) noexcept {
    if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
    std::size_t len = sequenceLength(s, i);
    return len == 0 ? 1 : len;
}

}  // namespace support::utf8
