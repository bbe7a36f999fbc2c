#include "support/numbers.h"

#include <langinfo.h>
#include <locale.h>
#include <array>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

#include "support/runtime_error.h"

namespace support {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Numbers are short: a fixed buffer keeps the per-field conversions free of allocations; longer
// texts take the slow path through a heap buffer.
constexpr std::size_t kMaxNumberChars = 128;
using NumberBuffer = std::array<char, kMaxNumberChars>;

[[noreturn]] void throwTypeMismatch() {
    throw RuntimeError(kErrTypeMismatch, "Type mismatch");
}
[[noreturn]] void throwOverflow() {
    throw RuntimeError(kErrOverflow, "Overflow");
}

// from_chars reports underflow and overflow alike; only overflow is an error, a value too
// small to represent is read as zero.
double parseCanonical(const char* first, const char* last, bool& overflow) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    overflow = false;
    if (ec == std::errc::result_out_of_range) {
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
        std::string text(first, last);
        value = strtod_l(text.c_str(), nullptr, cLocale);
        overflow = std::isinf(value);
    }
    return value;
}

// Copies the number in `text` to `out` in the form from_chars reads ("." as decimal point).
// Returns the length, or 0 when `text` is not a number by the grammar of isNumeric().
// REQUIRES: `out` has room for text.size() characters.
std::size_t canonicalize(std::string_view text, char separator, char* out) {
    std::size_t i = 0, n = text.size(), len = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i == n) return 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') out[len++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    bool seenSeparator = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (isDigit(c)) {
            out[len++] = c;
            ++digits;
        } else if (c == separator && !seenSeparator) {
            out[len++] = '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        out[len++] = 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) out[len++] = text[i++];
        std::size_t expDigits = 0;
        for (; i < n && isDigit(text[i]); ++i, ++expDigits)
            out[len++] = text[i];
        if (expDigits == 0) return 0;
    }
    return i == n ? len : 0;
}

template <typename Int>
Int roundToInt(double value) {
    if (!std::isfinite(value)) throwOverflow();
    double whole = std::floor(value);
    double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<Int>::max())) {
        throwOverflow();
    }
    return static_cast<Int>(whole);
}

char lookUpDecimalSeparator() {
    // newlocale with "" reads LC_ALL, LC_NUMERIC and LANG as setlocale(LC_ALL, "") would,
    // without touching the program's global locale.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (loc == locale_t{}) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    char separator = (radix && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(loc);
    return separator;
}

std::atomic<char> cachedSeparator{'\0'};

}  // namespace

double val(std::string_view text) noexcept {
    NumberBuffer buf;
    std::size_t len = 0;
    bool seenPoint = false, seenDigit = false, negative = false, started = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (!started && (c == '+' || c == '-')) {
            negative = (c == '-');
            started = true;
        } else if (isDigit(c)) {
            // Digits past the buffer change nothing a double can hold, except the magnitude of
            // a whole part: refuse to lose that by reading the rest as zero-valued fraction.
            if (len < buf.size() - 1)
                buf[len++] = c;
            else if (!seenPoint)
                return negative ? -HUGE_VAL : HUGE_VAL;
            seenDigit = started = true;
        } else if (c == '.' && !seenPoint) {
            if (len < buf.size() - 1) buf[len++] = '.';
            seenPoint = started = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0;
    bool overflow = false;
    double value = parseCanonical(buf.data(), buf.data() + len, overflow);
    return negative ? -value : value;
}

// Reads `text` by the grammar of isNumeric(); false when it does not follow it.
bool parseRegional(std::string_view text, double& value, bool& overflow) {
    NumberBuffer small;
    std::string large;
    char* out = small.data();
    if (text.size() > small.size()) {
        large.resize(text.size());
        out = large.data();
    }
    std::size_t len = canonicalize(text, decimalSeparator(), out);
    if (len == 0) return false;
    value = parseCanonical(out, out + len, overflow);
    return true;
}

bool isNumeric(std::string_view text) {
    double value;
    bool overflow;
    return parseRegional(text, value, overflow) && !overflow;
}

double toDouble(std::string_view text) {
    double value = 0;
    bool overflow = false;
    if (!parseRegional(text, value, overflow)) throwTypeMismatch();
    if (overflow) throwOverflow();
    return value;
}

std::int16_t toInt16(double value) {
    return roundToInt<std::int16_t>(value);
}
std::int32_t toInt32(double value) {
    return roundToInt<std::int32_t>(value);
}
namespace {

// Up to nine plain digits, the usual field of a host file, read without the detour through a
// double (which gives the same whole number); anything else takes the full grammar.
std::optional<std::int32_t> plainDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::int16_t toInt16(std::string_view text) {
    if (const auto digits = plainDigits(text)) return toInt16(static_cast<double>(*digits));
    return toInt16(toDouble(text));
}
std::int32_t toInt32(std::string_view text) {
    if (const auto digits = plainDigits(text)) return *digits;
    return toInt32(toDouble(text));
}

char decimalSeparator() {
    char separator = cachedSeparator.load(std::memory_order_relaxed);
    if (separator == '\0') {
        separator = lookUpDecimalSeparator();
        cachedSeparator.store(separator, std::memory_order_relaxed);
    }
    return separator;
}

void refreshDecimalSeparator() {
    cachedSeparator.store('\0', std::memory_order_relaxed);
}

std::string formatNumber(long long value, std::string_view pattern) {
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::size_t count = static_cast<std::size_t>(end - digits);
    std::string out;
    if (value < 0) out += '-';
    if (pattern.size() > count) out.append(pattern.size() - count, '0');
    out.append(digits, count);
    return out;
}

int eanCheckDigit(std::string_view digits) {
    // Weighted from the right (the last digit three times), which for an even length is the
    // same as odd positions once and even positions three times counted from the left.
    int total = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (!isDigit(*it)) throwTypeMismatch();
        total += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - total % 10) % 10;
}

}  // namespace support
