#pragma once

// Internal to the schema module: short constructors for field definitions, so that the table
// lists read like the column lists they are, and the per-group table lists.

#include <string>
#include <vector>

#include "dbaccess/table_def.h"
#include "schema/schema.h"

namespace schema::columns {

using dbaccess::FieldDef;
using dbaccess::FieldType;
using dbaccess::TableDef;

inline FieldDef boolean(std::string name) {
    return {std::move(name), FieldType::Boolean, 0};
}
inline FieldDef int16(std::string name) {
    return {std::move(name), FieldType::Integer, 0};
}
inline FieldDef int32(std::string name) {
    return {std::move(name), FieldType::Long, 0};
}
inline FieldDef real(std::string name) {
    return {std::move(name), FieldType::Double, 0};
}
inline FieldDef money(std::string name) {
    return {std::move(name), FieldType::Currency, 0};
}
inline FieldDef date(std::string name) {
    return {std::move(name), FieldType::Date, 0};
}
inline FieldDef memo(std::string name) {
    return {std::move(name), FieldType::Memo, 0};
}
inline FieldDef text(std::string name, int size) {
    return {std::move(name), FieldType::Text, size};
}
// The old engine's default text length, for archive fields defined without one.
inline FieldDef text(std::string name) {
    return text(std::move(name), 255);
}

// Appends `more` to the fields of `table`.
inline void append(TableDef& table, std::vector<FieldDef> more) {
    for (auto& f : more)
        table.fields.push_back(std::move(f));
}

// The groups, each in its own file.
std::vector<TableDef> articleTables();  // articulo and its satellites, keys
std::vector<IndexDef> articleIndexes();
std::vector<TableDef> masterDataTables();  // sections, families, vendors, clients, tares, cattle
std::vector<IndexDef> masterDataIndexes();
std::vector<TableDef> importLogTables();  // log, rechazos
std::vector<TableDef> salesTables();      // the working copies of the archived sales tables
std::vector<IndexDef> salesIndexes();

}  // namespace schema::columns
