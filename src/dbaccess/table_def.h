#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dbaccess {

// The column kinds of the old engine. Storage: Boolean 1/0 (any non-zero reads True), the
// integer kinds as integers, Currency/Single/Double as reals, Date as ISO-8601 text, Text and
// Memo as text.
enum class FieldType { Boolean, Byte, Integer, Long, Currency, Single, Double, Date, Text, Memo };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters for Text (0 = 255); ignored for the other kinds
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;  // created in this order
};

// The SQLite declared type written for a field, e.g. "VARCHAR(30)", "BOOLEAN", "DATETIME".
// Chosen so that SQLite's type affinity keeps texts as texts ("0012" stays "0012").
std::string declaredType(const FieldDef& field);

// The kind and size read back from a declared type, also for tables made by plain DDL:
// BOOL/BIT/YESNO -> Boolean; DATE/TIME -> Date; CHAR/TEXT(n)/VARCHAR(n) -> Text(n);
// TEXT/MEMO/CLOB/LONGTEXT -> Memo; CURRENCY/MONEY -> Currency; TINYINT/BYTE -> Byte;
// SMALLINT/SHORT -> Integer; other INT/LONG/COUNTER/AUTOINCREMENT -> Long; FLOAT/SINGLE ->
// Single; REAL/DOUBLE/NUMERIC/DECIMAL and anything else -> Double. Case-insensitive. An empty
// declared type (a column of an expression) gives Memo.
FieldDef fieldFromDeclared(std::string name, std::string_view declared);

// Whether SQLite's affinity for the declared type (INTEGER or NUMERIC) keeps a real with a whole
// value as that integer: 3.0 written to a CURRENCY column reads back as the integer 3.
bool keepsWholeRealsAsIntegers(std::string_view declared);

}  // namespace dbaccess
