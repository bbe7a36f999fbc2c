#pragma once

#include <string>
#include <string_view>

#include "dbaccess/dialect.h"
#include "dbaccess/table_def.h"

// The column types of the server engines for the old engine's kinds, and back. Booleans are
// stored 0/1 in both, so the dialect's "<> 0" holds: MariaDB's BOOLEAN is tinyint(1), and on
// PostgreSQL a domain over smallint tells them from plain small integers.
namespace dbaccess::odbc_types {

// The hidden row identity every table made here carries; the keysets hold it. Never listed
// among a table's fields.
inline constexpr std::string_view kRowId = "dbaccess_rowid";

// The column type for `field` on `engine` ("varchar(30)", "decimal(19,4)", ...), with the
// default Booleans take (False) where the kind has one.
std::string columnType(const FieldDef& field, dialect::Engine engine);
// What follows the column list of a create table: on MariaDB InnoDB in utf8mb4, whose texts
// wider than 255 bytes may live off the row, so a table of many wide texts fits a row.
std::string tableOptions(dialect::Engine engine);
// The definition of the row identity column.
std::string rowIdColumn(dialect::Engine engine);
// What the server must hold before tables are made (the Boolean and Byte domains of
// PostgreSQL); empty statements for MariaDB. Each is safe to run again.
std::string prerequisites(dialect::Engine engine);

// The kind of a column from the catalogue: `dataType` as information_schema gives it
// ("varchar", "tinyint", "numeric", ...), `columnType` MariaDB's full type ("tinyint(1)") or
// PostgreSQL's domain name, `length` the character maximum (0 when none).
FieldDef fieldFromCatalog(std::string name, std::string_view dataType, std::string_view columnType,
                          int length);

}  // namespace dbaccess::odbc_types
