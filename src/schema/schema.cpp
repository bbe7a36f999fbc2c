#include "schema/schema.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "dbaccess/error.h"
#include "schema/columns.h"

namespace schema {
namespace {

using dbaccess::FieldDef;
using dbaccess::FieldType;
using dbaccess::TableDef;

std::vector<TableDef> buildTables() {
    std::vector<TableDef> all;
    for (auto group : {columns::articleTables(), columns::masterDataTables(),
                       columns::importLogTables(), columns::salesTables()}) {
        for (auto& t : group)
            all.push_back(std::move(t));
    }
    return all;
}

std::vector<IndexDef> buildIndexes() {
    std::vector<IndexDef> all;
    for (auto group :
         {columns::articleIndexes(), columns::masterDataIndexes(), columns::salesIndexes()}) {
        for (auto& i : group)
            all.push_back(std::move(i));
    }
    return all;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Names go in brackets, the dialect's quoting, because some are SQL words (`Index`, `DATE`).
std::string quoted(std::string_view name) {
    return fmt::format("[{}]", name);
}

// Plain DDL rather than Database::createTable, which has no column defaults: a Boolean
// defaults to False so that a row saved without it is found by "=false".
std::string createTableSql(const TableDef& table) {
    std::string sql = fmt::format("create table {} (", quoted(table.name));
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& f = table.fields[i];
        if (i > 0) sql += ", ";
        sql += fmt::format("{} {}", quoted(f.name), dbaccess::declaredType(f));
        if (f.type == FieldType::Boolean) sql += " default 0";
    }
    sql += ")";
    return sql;
}

std::string createIndexSql(const IndexDef& index) {
    std::string cols;
    for (const auto& c : index.columns) {
        if (!cols.empty()) cols += ", ";
        cols += quoted(c);
    }
    return fmt::format("create index {} on {} ({})", quoted(index.name), quoted(index.table), cols);
}

}  // namespace

const std::vector<TableDef>& managementTables() {
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const std::vector<IndexDef>& managementIndexes() {
    static const std::vector<IndexDef> indexes = buildIndexes();
    return indexes;
}

const TableDef* findTable(std::string_view name) {
    const auto& tables = managementTables();
    auto it =
        std::ranges::find_if(tables, [&](const TableDef& t) { return sameName(t.name, name); });
    return it == tables.end() ? nullptr : &*it;
}

void createManagementSchema(dbaccess::Database& db) {
    // Checked first, so that a database that has part of the schema is left as it was.
    for (const auto& table : managementTables()) {
        if (db.tableExists(table.name)) {
            throw dbaccess::DbError(
                dbaccess::kTableExists,
                fmt::format("Table '{}' already exists in '{}'; the schema is only created in a "
                            "database without its tables",
                            table.name, db.path()));
        }
    }
    // A server gets the tables in its own column types, with the row identity its keysets use.
    for (const auto& table : managementTables()) {
        if (db.onServer())
            db.createTable(table);
        else
            db.execute(createTableSql(table));
    }
    for (const auto& index : managementIndexes())
        db.execute(createIndexSql(index));
    db.commit();
}

std::unique_ptr<dbaccess::Database> createManagementDatabase(const std::string& path) {
    auto db = dbaccess::Database::create(path);
    createManagementSchema(*db);
    return db;
}

}  // namespace schema
