/*
 * Converts the variant held by Value between the old engine's kinds and handles the date forms the
 * layer stores. Numbers follow the old rules: True is -1, reals round half to even, and narrowing
 * past a type's range throws an overflow error. Texts parse as numbers with a decimal point or in
 * the regional form, and as dates only in yyyy-mm-dd form. Dates become the old day serial when
 * used as numbers, and ISO text when turned into strings.
 */
#include "dbaccess/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "dbaccess/error.h"
#include "support/numbers.h"

namespace dbaccess {
namespace {

[[noreturn]] void typeMismatch(std::string_view what) {
    throw DbError(support::kErrTypeMismatch, fmt::format("Type mismatch: {}", what));
}

[[noreturn]] void overflow(double d) {
    throw DbError(support::kErrOverflow, fmt::format("Overflow: {} does not fit", d));
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A decimal point always works, whatever the locale: the texts the layer stores are written
// with one. The regional form ("1,5" under a Spanish locale) is accepted as well.
double textToDouble(const std::string& text) {
    std::string_view t = trim(text);
    // std::from_chars accepts no leading '+', so it is dropped here: " +2.5 " reads 2.5.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double d = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    // The parse must consume the whole text, so "1,5" or "2x" falls through to support::isNumeric,
    // which either reads it in the regional form or leads to a type mismatch.
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) return d;
    // A number too large for a double, such as "1e999", raises the overflow error rather than a
    // type mismatch.
    if (ec == std::errc::result_out_of_range) overflow(HUGE_VAL);
    if (support::isNumeric(text)) return support::toDouble(text);
    typeMismatch(fmt::format("the text '{}' is not a number", text));
}

// Whole days from 1899-12-30 (the old engine's day zero) to y-m-d.
long daysFromEpoch(int y, int m, int d) {
    // Days from civil, after H. Hinnant's algorithm, shifted to the old epoch.
    y -= m <= 2;
    // Years are grouped in 400-year eras so the count also works for negative years. The last two
    // constants move the count's zero to the old day zero, so (1899, 12, 30) gives 0 and (1900, 1,
    // 1) gives 2.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

double dateToDouble(const DateTime& t) {
    const double days = static_cast<double>(daysFromEpoch(t.year, t.month, t.day));
    // The time is its seconds of the day over 86400: hour 12 adds 0.5, so day 2 at noon is 2.5.
    const double frac = (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
    // The old serial puts the time after the day even before day zero (-1.25 is 29 Dec 06:00).
    return days < 0 ? days - frac : days + frac;
}

std::int64_t roundToInt64(double d) {
    // Values at or above 2^63 or below -2^63, and NaN or infinities, raise overflow. nearbyint in
    // the default rounding mode turns 2.5 into 2 and 3.5 into 4.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) overflow(d);
    return static_cast<std::int64_t>(std::nearbyint(d));  // default rounding: half to even
}

std::string doubleToText(double d) {
    // Whole values below 1e15 print without a decimal point (3.0 gives "3"); others use fmt's
    // shortest form, so 0.1 gives "0.1".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return fmt::format("{}", static_cast<long long>(d));
    return fmt::format("{}", d);  // shortest text that reads back as the same double
}

bool isIsoLike(std::string_view s) {
    return s.size() >= 10 && s[4] == '-' && s[7] == '-';
}

// `i` as a `Narrow`, or the overflow error the old engine raised for it.
template <typename Narrow>
Narrow narrowed(std::int64_t i) {
    // toLong narrows to 32 bits and toInt to 16, so 40000 fits a Long but raises overflow as an
    // Integer.
    if (i < std::numeric_limits<Narrow>::min() || i > std::numeric_limits<Narrow>::max())
        overflow(static_cast<double>(i));
    return static_cast<Narrow>(i);
}

}  // namespace

std::string toIsoText(const DateTime& d) {
    auto within = [](int v, int hi) { return v >= 0 && v <= hi; };
    if (!within(d.year, 9999) || !within(d.month, 99) || !within(d.day, 99) ||
        !within(d.hour, 99) || !within(d.minute, 99) || !within(d.second, 99))
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour,
                           d.minute, d.second);
    // Every date written goes through here, once per date field of every row: digits by hand,
    // as the format above would give them.
    std::string out = "0000-00-00 00:00:00";
    // put writes `digits` digits of v backwards from position `end`, padding with zeros: put(3, 7,
    // 4) fills positions 0 to 3 with "0007".
    auto put = [&](size_t end, int v, int digits) {
        for (int i = 0; i < digits; ++i, v /= 10)
            out[end - i] = static_cast<char>('0' + v % 10);
    };
    put(3, d.year, 4);
    put(6, d.month, 2);
    put(9, d.day, 2);
    put(12, d.hour, 2);
    put(15, d.minute, 2);
    put(18, d.second, 2);
    return out;
}

bool isIsoText(std::string_view t) {
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (t.size() != kShape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool digit = t[i] >= '0' && t[i] <= '9';
        // Each '0' in the shape needs a digit and every other place needs the exact separator, so
        // a 'T' between date and time, or missing seconds, fails here.
        if (kShape[i] == '0' ? !digit : t[i] != kShape[i]) return false;
    }
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    // The digits are known to be digits here, so num needs no error checks; hour 24 or minute 60
    // still returns false.
    return support::isValidDate(num(0, 4), num(5, 2), num(8, 2)) && num(11, 2) <= 23 &&
           num(14, 2) <= 59 && num(17, 2) <= 59;
}

DateTime parseIsoText(std::string_view text) {
    auto fail = [&]() -> DateTime {
        throw DbError(kConversion, fmt::format("'{}' is not a date (yyyy-mm-dd hh:mm:ss)", text));
    };
    std::string_view t = trim(text);
    auto num = [&](size_t pos, size_t len, int& out) {
        if (pos + len > t.size()) return false;
        auto [end, ec] = std::from_chars(t.data() + pos, t.data() + pos + len, out);
        return ec == std::errc() && end == t.data() + pos + len;
    };
    DateTime d;
    d.hour = d.minute = d.second = 0;
    // Accepted forms are yyyy-mm-dd, then optionally ' ' or 'T' and hh:mm, then optionally :ss,
    // followed by a fraction starting with '.' whose digits are not read.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !num(0, 4, d.year) || !num(5, 2, d.month) ||
        !num(8, 2, d.day))
        return fail();
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':' ||
            !num(11, 2, d.hour) || !num(14, 2, d.minute))
            return fail();
        if (t.size() > 16) {
            // Fractions of a second (".000") are dropped: the tools store whole seconds.
            if (t[16] != ':' || !num(17, 2, d.second)) return fail();
            if (t.size() > 19 && t[19] != '.') return fail();
        }
    }
    if (!support::isValidDate(d.year, d.month, d.day) || d.hour > 23 || d.minute > 59 ||
        d.second > 59)
        return fail();
    return d;
}

std::int64_t Value::toInt64() const {
    switch (type()) {
        case ValueType::Null:
            return 0;
        case ValueType::Boolean:
            // True is -1, as in the old engine. A Text or Date is converted to a double first and
            // then rounded, so the text "2.5" gives 2.
            return std::get<bool>(v_) ? -1 : 0;
        case ValueType::Integer:
            return std::get<std::int64_t>(v_);
        case ValueType::Double:
            return roundToInt64(std::get<double>(v_));
        case ValueType::Text:
            return roundToInt64(textToDouble(std::get<std::string>(v_)));
        case ValueType::Date:
            return roundToInt64(toDouble());
    }
    return 0;
}

long Value::toLong() const {
    return narrowed<std::int32_t>(toInt64());
}

int Value::toInt() const {
    return narrowed<std::int16_t>(toInt64());
}

double Value::toDouble() const {
    switch (type()) {
        case ValueType::Null:
            return 0;
        case ValueType::Boolean:
            return std::get<bool>(v_) ? -1 : 0;
        case ValueType::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case ValueType::Double:
            return std::get<double>(v_);
        case ValueType::Text:
            return textToDouble(std::get<std::string>(v_));
        case ValueType::Date:
            return dateToDouble(std::get<DateTime>(v_));
    }
    return 0;
}

bool Value::toBool() const {
    switch (type()) {
        case ValueType::Null:
            return false;
        case ValueType::Boolean:
            return std::get<bool>(v_);
        case ValueType::Integer:
            return std::get<std::int64_t>(v_) != 0;
        case ValueType::Double:
            return std::get<double>(v_) != 0;
        case ValueType::Text: {
            const std::string& s = std::get<std::string>(v_);
            // "True" and "false" in any case, with spaces or tabs around them, are read as words;
            // any other text goes to the number parse, which may throw a type mismatch.
            if (equalsNoCase(trim(s), "true")) return true;
            if (equalsNoCase(trim(s), "false")) return false;
            return textToDouble(s) != 0;
        }
        case ValueType::Date:
            return toDouble() != 0;
    }
    return false;
}

std::string Value::toString() const {
    switch (type()) {
        case ValueType::Null:
            return {};
        case ValueType::Boolean:
            return std::get<bool>(v_) ? "True" : "False";
        case ValueType::Integer:
            return std::to_string(std::get<std::int64_t>(v_));
        case ValueType::Double:
            return doubleToText(std::get<double>(v_));
        case ValueType::Text:
            return std::get<std::string>(v_);
        case ValueType::Date:
            return toIsoText(std::get<DateTime>(v_));
    }
    return {};
}

DateTime Value::toDate() const {
    if (type() == ValueType::Date) return std::get<DateTime>(v_);
    // Only text that looks like ISO after trimming (dashes at positions 4 and 7) is parsed;
    // numbers, booleans, Null and other texts raise a type mismatch.
    if (type() == ValueType::Text && isIsoLike(trim(std::get<std::string>(v_))))
        return parseIsoText(std::get<std::string>(v_));
    typeMismatch(fmt::format("'{}' is not a date", toString()));
}

}  // namespace dbaccess
