/*
 * Converts field values between what a caller sets or reads and what the column stores, and tells
 * when a stored form can be copied or left alone without converting. toStored checks and converts
 * on the way in, and fromStored turns stored integers, doubles and ISO texts back into Booleans,
 * doubles and dates on the way out. storesAsIs and leavesAsStored answer cheaply whether those
 * conversions would change anything, so callers can skip them. Failures throw DbError with the
 * field's name and kind.
 */
#include "dbaccess/field_value.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "dbaccess/error.h"

namespace dbaccess {
namespace {

// Names the field kind in error messages; a FieldType outside the listed ones gives "?".
const char* kindName(FieldType t) {
    switch (t) {
        case FieldType::Boolean:
            return "Boolean";
        case FieldType::Byte:
            return "Byte";
        case FieldType::Integer:
            return "Integer";
        case FieldType::Long:
            return "Long";
        case FieldType::Currency:
            return "Currency";
        case FieldType::Single:
            return "Single";
        case FieldType::Double:
            return "Double";
        case FieldType::Date:
            return "Date";
        case FieldType::Text:
            return "Text";
        case FieldType::Memo:
            return "Memo";
    }
    return "?";
}

// Being noreturn, it can end a switch case or catch block that would otherwise need a value to
// return.
[[noreturn]] void cannotConvert(const FieldDef& f, const Value& v) {
    throw DbError(kConversion, fmt::format("Data type conversion error: '{}' cannot be stored in "
                                           "the {} field '{}'",
                                           v.toString(), kindName(f.type), f.name));
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but one
// character.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The day count from 30 December 1899 (with the time as fraction) as a date.
DateTime fromSerial(double serial) {
    // Flooring keeps the time of day positive: -0.25 gives days -1 and a fraction of 0.75, so
    // 18:00 on the day before.
    const double days = std::floor(serial);
    long seconds = std::lround((serial - days) * 86400.0);
    // Rounding can give 86400 seconds; the division carries that into the day, and the remainder
    // below resets the time to 00:00:00.
    long z = static_cast<long>(days) - 25569 + 719468 + seconds / 86400;  // civil from days
    seconds %= 86400;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    DateTime d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    d.hour = static_cast<int>(seconds / 3600);
    d.minute = static_cast<int>(seconds / 60 % 60);
    d.second = static_cast<int>(seconds % 60);
    return d;
}

// Any other conversion failure becomes a conversion error. The result is an integer Value only
// when it lies within [lo, hi].
Value wholeNumber(const FieldDef& f, const Value& v, std::int64_t lo, std::int64_t hi) {
    std::int64_t i = 0;
    try {
        i = v.toInt64();
    } catch (const support::RuntimeError& e) {
        if (e.number() != support::kErrOverflow) cannotConvert(f, v);
        // An overflowing value goes past hi, so it reports a numeric overflow rather than a
        // conversion error.
        i = hi + 1;
    }
    if (i < lo || i > hi)
        throw DbError(kNumericOverflow,
                      fmt::format("Numeric field overflow: {} does not fit the {} "
                                  "field '{}'",
                                  v.toString(), kindName(f.type), f.name));
    return Value(i);
}

double realNumber(const FieldDef& f, const Value& v) {
    try {
        return v.toDouble();
    } catch (const support::RuntimeError&) {
        cannotConvert(f, v);
    }
}

void requireFits(const FieldDef& f, const std::string& s) {
    // A size of zero or less means 255 characters. The limit counts characters, not bytes.
    const size_t size = f.size > 0 ? static_cast<size_t>(f.size) : 255;
    if (utf8Length(s) > size)
        throw DbError(kFieldTooSmall, fmt::format("The field '{}' is too small for the {} "
                                                  "characters of '{}' (size {})",
                                                  f.name, utf8Length(s), s, size));
}

}  // namespace

Value toStored(const FieldDef& f, Value&& v) {
    // A text stored as text is taken over as it is: only its size is checked.
    if (v.type() == ValueType::Text && (f.type == FieldType::Text || f.type == FieldType::Memo)) {
        if (f.type == FieldType::Text) requireFits(f, v.text());
        return std::move(v);
    }
    // Every other case goes to the copying overload.
    return toStored(f, static_cast<const Value&>(v));
}

Value toStored(const FieldDef& f, const Value& v) {
    // A null is stored as null in every kind of field.
    if (v.isNull()) return v;
    switch (f.type) {
        case FieldType::Boolean:
            // A date is refused before toBool can turn it into a Boolean.
            if (v.type() == ValueType::Date) cannotConvert(f, v);
            try {
                // Boolean columns store the integer 1 or 0.
                return Value(static_cast<std::int64_t>(v.toBool() ? 1 : 0));
            } catch (const support::RuntimeError&) {
                cannotConvert(f, v);
            }
        case FieldType::Byte:
            return wholeNumber(f, v, 0, 255);
        case FieldType::Integer:
            return wholeNumber(f, v, -32768, 32767);
        case FieldType::Long:
            return wholeNumber(f, v, INT32_MIN, INT32_MAX);
        case FieldType::Currency:
            // Rounds to four decimals: 1.00004 becomes 10000.4, then 10000, then 1.0.
            return Value(std::nearbyint(realNumber(f, v) * 10000.0) / 10000.0);
        case FieldType::Single:
            // The round trip through float keeps only single precision: 0.1 is stored as
            // 0.100000001490116….
            return Value(static_cast<double>(static_cast<float>(realNumber(f, v))));
        case FieldType::Double:
            return Value(realNumber(f, v));
        case FieldType::Date:
            switch (v.type()) {
                case ValueType::Date:
                    return Value(toIsoText(v.toDate()));
                case ValueType::Integer:
                case ValueType::Double:
                    // A number counts days, with the time as a fraction: 1.5 becomes noon on the
                    // day after day 0.
                    return Value(toIsoText(fromSerial(v.toDouble())));
                case ValueType::Text:
                    try {
                        return Value(toIsoText(v.toDate()));
                    } catch (const support::RuntimeError&) {
                        cannotConvert(f, v);
                    }
                // Other value kinds cannot become a date.
                default:
                    cannotConvert(f, v);
            }
        case FieldType::Text: {
            std::string s = v.toString();
            requireFits(f, s);
            return Value(std::move(s));
        }
        case FieldType::Memo:
            // Memo texts have no size check.
            return Value(v.toString());
    }
    // Reached only for a FieldType outside the listed ones; the value is kept unchanged.
    return v;
}

Value fromStored(const FieldDef& f, Value stored) {
    switch (stored.type()) {
        case ValueType::Integer:
            // Boolean columns read any non-zero as True. In real columns an integer reads as a
            // double, because the engine may keep a whole real as an integer.
            if (f.type == FieldType::Boolean) return Value(stored.toInt64() != 0);
            if (f.type == FieldType::Currency || f.type == FieldType::Single ||
                f.type == FieldType::Double)
                return Value(stored.toDouble());
            return stored;
        case ValueType::Double:
            if (f.type == FieldType::Boolean) return Value(stored.toDouble() != 0);
            return stored;
        case ValueType::Text:
            if (f.type == FieldType::Date) {
                try {
                    return Value(stored.toDate());
                } catch (const support::RuntimeError&) {
                    return stored;  // not written by this layer: show it as it is
                }
            }
            return stored;
        default:
            return stored;
    }
}

bool storesAsIs(const FieldDef& source, const FieldDef& target, const Value& stored) {
    // A null reads and stores back as null, whatever the field kinds.
    if (stored.isNull()) return true;
    // Fields of different kinds would convert, so they always take the value path.
    if (source.type != target.type) return false;
    auto wholeWithin = [&](std::int64_t lo, std::int64_t hi) {
        return stored.type() == ValueType::Integer && stored.toInt64() >= lo &&
               stored.toInt64() <= hi;
    };
    switch (target.type) {
        case FieldType::Text: {
            if (stored.type() != ValueType::Text) return false;
            const size_t size = target.size > 0 ? static_cast<size_t>(target.size) : 255;
            // No more bytes than characters allowed: it fits without counting characters.
            return stored.text().size() <= size || utf8Length(stored.text()) <= size;
        }
        case FieldType::Memo:
            return stored.type() == ValueType::Text;
        case FieldType::Boolean:
            // A stored 2 would read as True and be written back as 1, so only 0 and 1 pass.
            return wholeWithin(0, 1);
        case FieldType::Byte:
            return wholeWithin(0, 255);
        case FieldType::Integer:
            return wholeWithin(-32768, 32767);
        case FieldType::Long:
            return wholeWithin(INT32_MIN, INT32_MAX);
        case FieldType::Double:
            // An integer stored in a Double column would be written back as a double, so it is not
            // copied as is.
            return stored.type() == ValueType::Double;
        case FieldType::Date:
            // Any other text would be parsed as a date or refused, so only ISO text passes
            // unchanged.
            return stored.type() == ValueType::Text && isIsoText(stored.text());
        default:
            return false;
    }
}

bool leavesAsStored(const Value& set, const Value& stored, bool wholeRealsAsIntegers) {
    // Identical type and value never need a write.
    if (set == stored) return true;
    if (!wholeRealsAsIntegers || set.type() != ValueType::Double ||
        stored.type() != ValueType::Integer)
        return false;
    // Only where the double holds the integer exactly, well inside the range the engine turns
    // into integers; beyond it a write is made, as it would be anyway.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    const std::int64_t i = stored.toInt64();
    // Setting 3.0 over a stored 3 leaves the column unchanged, but 3.5 does not. A stored value at
    // 2^53 or beyond is excluded and gets written.
    return i > -kExact && i < kExact && set.toDouble() == static_cast<double>(i);
}

}  // namespace dbaccess
