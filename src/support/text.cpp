#include "support/text.h"

#include "support/utf8.h"

namespace support {
namespace {

// Byte offset of character `index` (counted from 0); s.size() when there are fewer characters.
std::size_t offsetOfChar(std::string_view s, std::size_t index) noexcept {
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        i += utf8::charSize(s, i);
        --index;
    }
    return i;
}

// Latin-1 letters: U+00C0-U+00DE upper, U+00E0-U+00FE lower, 0x20 apart; × and ÷ are not letters.
char32_t lowerOf(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    return cp;
}

char32_t upperOf(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    return cp;
}

char32_t baseLetterOf(char32_t cp) {
    // Base letters of U+00C0..U+00FF; '\0' where there is none (Æ, Ð, ×, Þ, ß, æ, ð, ÷, þ).
    static constexpr char kBase[] =
        "AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0\0"
        "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y";
    static_assert(sizeof kBase == 0x40 + 1);
    if (cp < 0xC0 || cp > 0xFF) return cp;
    char base = kBase[cp - 0xC0];
    return base ? static_cast<char32_t>(base) : cp;
}

// Applies `map` to every well-formed character; malformed bytes are copied as they are.
template <typename Map>
std::string mapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto byte = static_cast<unsigned char>(s[i]);
        if (byte < 0x80) {
            out += static_cast<char>(map(byte));
            ++i;
            continue;
        }
        std::size_t len = utf8::sequenceLength(s, i);
        if (len == 0) {
            out += s[i++];
            continue;
        }
        utf8::append(out, map(utf8::decode(s, i, len)));
        i += len;
    }
    return out;
}

// Next character of `s` from byte `i` (advanced), for comparisons; malformed bytes are
// returned as themselves above the Unicode range so that they never equal a real character.
char32_t nextChar(std::string_view s, std::size_t& i) {
    std::size_t len = utf8::sequenceLength(s, i);
    if (len == 0) return 0x110000 + static_cast<unsigned char>(s[i++]);
    char32_t cp = utf8::decode(s, i, len);
    i += len;
    return cp;
}

}  // namespace

std::size_t charLength(std::string_view s) noexcept {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8::charSize(s, i))
        ++count;
    return count;
}

std::string_view mid(std::string_view s, std::size_t start, std::size_t count) noexcept {
    std::string_view rest = mid(s, start);
    return rest.substr(0, offsetOfChar(rest, count));
}

std::string_view mid(std::string_view s, std::size_t start) noexcept {
    if (start == 0) start = 1;
    return s.substr(offsetOfChar(s, start - 1));
}

std::string_view left(std::string_view s, std::size_t count) noexcept {
    return s.substr(0, offsetOfChar(s, count));
}

std::string_view right(std::string_view s, std::size_t count) noexcept {
    std::size_t length = charLength(s);
    return count >= length ? s : s.substr(offsetOfChar(s, length - count));
}

std::string_view trimLeft(std::string_view s) noexcept {
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::string_view trimRight(std::string_view s) noexcept {
    std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

std::string_view trim(std::string_view s) noexcept {
    return trimRight(trimLeft(s));
}

std::string toUpper(std::string_view s) {
    return mapChars(s, upperOf);
}
std::string toLower(std::string_view s) {
    return mapChars(s, lowerOf);
}
std::string removeAccents(std::string_view s) {
    return mapChars(s, baseLetterOf);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (lowerOf(nextChar(a, i)) != lowerOf(nextChar(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

}  // namespace support
