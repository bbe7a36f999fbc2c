#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "support/dates.h"

namespace dbaccess {

// Dates are the suite's calendar date and time of day, to the second. They are kept on disk as
// the ISO-8601 text "yyyy-mm-dd hh:mm:ss" so that text comparison and ordering are date order.
using DateTime = support::DateTime;

// "yyyy-mm-dd hh:mm:ss", always 19 characters.
std::string toIsoText(const DateTime& d);
// Accepts "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]" (also with a "T" separator); throws DbError
// kConversion (3421) on anything else or on an impossible date (31 February).
DateTime parseIsoText(std::string_view text);
// True when `text` is a valid date exactly as toIsoText writes it, so that reading it as a date
// and writing it again gives the same text.
bool isIsoText(std::string_view text);

enum class ValueType { Null, Boolean, Integer, Double, Text, Date };

// One field value, with the conversions the tools' old variant type made on read:
//   - Null reads as 0, 0.0, "" and False (the tools read fields of empty columns that way and
//     never test IsNull before converting); isNull() tells it apart.
//   - A Boolean reads as -1 (True) or 0 (False) as a number, "True"/"False" as text.
//   - A text reads as a number when it holds one after trimming blanks ("12", " 1.5 ", "-3",
//     decimal point only); any other text gives support::kErrTypeMismatch (13). As a Boolean,
//     a text reads "True"/"False" (any case) or a number (non-zero is True).
//   - A double reads as an integer rounded half to even (2.5 -> 2, 3.5 -> 4), as the old
//     engine's integer conversions did; out of range gives support::kErrOverflow (6).
//   - A date reads as text in ISO form, "yyyy-mm-dd hh:mm:ss"; as a number it is the day count
//     from 30 December 1899 with the time as the fraction. A text in ISO form reads as a date.
//   - Any non-zero number reads as True.
class Value {
  public:
    Value() = default;  // Null
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
        : v_(static_cast<std::int64_t>(i)) {}
    template <std::floating_point T>
    Value(T d) : v_(static_cast<double>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(DateTime d) : v_(d) {}

    ValueType type() const { return static_cast<ValueType>(v_.index()); }
    bool isNull() const { return type() == ValueType::Null; }

    std::int64_t toInt64() const;
    long toLong() const;  // 32-bit range, as the old Long; overflow gives error 6
    int toInt() const;    // 16-bit range, as the old Integer; overflow gives error 6
    double toDouble() const;
    bool toBool() const;
    std::string toString() const;
    // Null and anything that is neither a date nor a text in ISO form give error 13.
    DateTime toDate() const;
    // The text held, without a copy. REQUIRES: type() == ValueType::Text.
    const std::string& text() const { return std::get<std::string>(v_); }

    // Same type and same content; Null equals Null. Integer 1 and Double 1.0 are not equal:
    // callers that compare loosely convert first.
    bool operator==(const Value&) const = default;

  private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, DateTime> v_;
};

}  // namespace dbaccess
