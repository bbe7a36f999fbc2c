#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/table_def.h"

// The management database as the tools see it: every table and column that the article
// import, withdrawals, keys, long texts, the master-data imports and the sales history
// archiver read or write, with the exact letter case of their names. Columns of the management
// application that no tool touches are not listed.
//
// Defaults of a fresh row (a row started by addNew and saved without setting every field):
//   - Boolean columns default to False, as the old engine's Yes/No columns did. The imports
//     rely on it: a new article is inserted without setting `borrado` and must be found by
//     "borrado=false"; the `dpt1`..`dpt99` flags of a new family are False but for its own.
//   - Every other column defaults to Null. The key import relies on it: a section key is saved
//     without `numero_eqp` and is found again by "isnull(numero_eqp)".
//
// No index is unique: withdrawn rows stay in their tables (soft deletion), so one article code
// may have several rows, and the article lookup finds withdrawn rows on purpose.
namespace schema {

// An index of the management database on one or more columns of one table.
struct IndexDef {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
};

// The number of sections that families flag in `fam_code`: columns `dpt1` .. `dpt99`.
inline constexpr int kFamilySections = 99;

// Every table of the management database, in creation order, each with its fields in order.
// Includes the sales tables that the archiver moves out (`cabecera`, `tickets`, `gtarti`, ...)
// with every field of their archive definitions, and `cliente` with every field of the
// archive's `Cliente` besides those the client import writes.
const std::vector<dbaccess::TableDef>& managementTables();

// The indexes of the management database: on the keys the imports search and on the date
// columns the archiver selects by.
const std::vector<IndexDef>& managementIndexes();

// The table of managementTables() named `name`, compared without regard to case; nullptr when
// the schema has no such table.
const dbaccess::TableDef* findTable(std::string_view name);

// The tables of a monthly sales archive, in the order the archiver defines them: `cabecera`,
// `tickets`, `gtsecs`, `gtvend`, `gtarti`, `gtInfVen`, `gthora`, `GTVacuno` (only when
// `cattle` is true) and `Cliente`. Archives have no indexes and no defaults.
std::vector<dbaccess::TableDef> archiveTables(bool cattle);

// Creates every table and index of the management schema in `db`, which must hold none of the
// schema's tables. When `db` already has one of them, throws dbaccess::DbError kTableExists
// (3010) naming it, before anything is created; tables of other names are left alone.
// Database errors pass to the caller.
void createManagementSchema(dbaccess::Database& db);

// Creates the database file `path` (dbaccess::Database::create) with the management schema
// and returns it open. kDatabaseExists (3204) when the file exists.
std::unique_ptr<dbaccess::Database> createManagementDatabase(const std::string& path);

}  // namespace schema
