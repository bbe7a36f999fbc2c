/*
 * Converts between the old engine's field kinds and SQLite declared types. declaredType writes a
 * type name for each kind, and fieldFromDeclared reads kind and size back by looking for key words
 * in the upper-cased name. keepsWholeRealsAsIntegers follows SQLite's affinity order to tell
 * whether a whole real comes back as an integer.
 */
#include "dbaccess/table_def.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace dbaccess {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// The number between the first parentheses, e.g. 30 for "VARCHAR(30)"; 0 when none.
int sizeIn(const std::string& s) {
    const auto open = s.find('(');
    if (open == std::string::npos) return 0;
    int n = 0;
    const char* first = s.data() + open + 1;
    // from_chars stops at the first non-digit, so "DECIMAL(10,2)" gives 10, while "CHAR()" or
    // "CHAR(x)" gives 0.
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), n);
    return ec == std::errc() && end != first ? n : 0;
}

}  // namespace

std::string declaredType(const FieldDef& field) {
    switch (field.type) {
        case FieldType::Boolean:
            return "BOOLEAN";
        case FieldType::Byte:
            return "TINYINT";
        case FieldType::Integer:
            return "SMALLINT";
        case FieldType::Long:
            return "INTEGER";
        case FieldType::Currency:
            return "CURRENCY";
        case FieldType::Single:
            return "FLOAT";
        case FieldType::Double:
            return "DOUBLE";
        case FieldType::Date:
            return "DATETIME";
        case FieldType::Text:
            return fmt::format("VARCHAR({})", field.size > 0 ? field.size : 255);
        case FieldType::Memo:
            return "TEXT";
    }
    return "TEXT";
}

FieldDef fieldFromDeclared(std::string name, std::string_view declared) {
    const std::string d = upper(declared);
    FieldDef f{std::move(name), FieldType::Double, 0};
    if (d.empty()) {
        f.type = FieldType::Memo;
    } else if (has(d, "BOOL") || d == "BIT" || has(d, "YESNO")) {
        f.type = FieldType::Boolean;
    } else if (has(d, "DATE") || has(d, "TIME")) {
        f.type = FieldType::Date;
    } else if (has(d, "CHAR") || has(d, "TEXT") || has(d, "MEMO") || has(d, "CLOB")) {
        f.size = sizeIn(d);
        // Only CHAR types, or a name that starts with TEXT, keep a size: "TEXT(50)" is Text of 50,
        // while "LONGTEXT(50)" and an unsized "VARCHAR" end as Memo with size 0.
        const bool sized = f.size > 0 && (has(d, "CHAR") || d.starts_with("TEXT"));
        f.type = sized ? FieldType::Text : FieldType::Memo;
        if (!sized) f.size = 0;
    } else if (has(d, "CURRENCY") || has(d, "MONEY")) {
        f.type = FieldType::Currency;
    } else if (has(d, "TINYINT") || has(d, "BYTE")) {
        f.type = FieldType::Byte;
    } else if (has(d, "SMALLINT") || has(d, "SHORT")) {
        f.type = FieldType::Integer;
    } else if (has(d, "INT") || has(d, "LONG") || has(d, "COUNTER") || has(d, "AUTOINCREMENT")) {
        f.type = FieldType::Long;
    } else if (has(d, "FLOAT") || has(d, "SINGLE")) {
        f.type = FieldType::Single;
    }
    return f;
}

bool keepsWholeRealsAsIntegers(std::string_view declared) {
    // SQLite's affinity rules, in their order: the first that matches decides.
    const std::string d = upper(declared);
    // INT is tested before the text and real words, so a name such as "FLOATING POINT" counts as
    // integer affinity. An empty type gets no conversion and returns false.
    if (has(d, "INT")) return true;
    if (d.empty() || has(d, "CHAR") || has(d, "CLOB") || has(d, "TEXT") || has(d, "BLOB") ||
        has(d, "REAL") || has(d, "FLOA") || has(d, "DOUB"))
        return false;
    // Anything left over, e.g. CURRENCY, BOOLEAN or DATETIME, has NUMERIC affinity.
    return true;  // NUMERIC
}

}  // namespace dbaccess
