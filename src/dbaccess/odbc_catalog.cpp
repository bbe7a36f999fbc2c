// The server's catalogue as the Database and the keysets need it: tables, their fields and the
// row identity, read from information_schema and kept until the schema changes.
#include <fmt/format.h>

#include "dbaccess/odbc_session.h"
#include "dbaccess/odbc_types.h"

namespace dbaccess {
namespace {

// Lowers each byte on its own, through unsigned char so that bytes above 127 never reach
// std::tolower as negative values. Catalogue lookups use the result both as the cache key and as
// the bound table name.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns SQL text, not a value: the expression is spliced into catalogue queries so that they
// search the connection's current schema or database.
std::string schemaOf(dialect::Engine engine) {
    return engine == dialect::Engine::MariaDb ? "database()" : "current_schema()";
}

}  // namespace

// Runs a cached catalogue statement and collects the first column of every row as text; no rows
// gives an empty vector. "catalogue" is the name that errors report.
std::vector<std::string> OdbcSession::column(const std::string& sql,
                                             const std::vector<Value>& params) {
    OdbcStatement& st = cached(sql, "catalogue");
    st.execute(params);
    std::vector<std::string> values;
    while (st.fetch())
        values.push_back(st.column(0).toString());
    return values;
}

// Only a found table is cached in tables_; a name with no base table is queried again on every
// call and yields nullptr. Views are left out by the table_type filter.
const OdbcSession::TableInfo* OdbcSession::table(std::string_view name) {
    const std::string stored = lower(name);
    if (auto it = tables_.find(stored); it != tables_.end()) return &it->second;
    const bool maria = engine_ == dialect::Engine::MariaDb;
    // The third column is MariaDB's full column_type, or elsewhere the domain name ('' when the
    // column has none); fieldFromCatalog receives it in lower case with the data type.
    OdbcStatement& st = cached(
        fmt::format("select c.column_name, c.data_type, {}, coalesce(c.character_maximum_length, "
                    "0) from information_schema.columns c join information_schema.tables t on "
                    "t.table_schema = c.table_schema and t.table_name = c.table_name where "
                    "c.table_schema = {} and c.table_name = ? and t.table_type = 'BASE TABLE' "
                    "order by c.ordinal_position",
                    maria ? "c.column_type" : "coalesce(c.domain_name, '')", schemaOf(engine_)),
        "catalogue");
    st.execute({Value(stored)});
    TableInfo info{stored, {}, {}};
    bool any = false;
    while (st.fetch()) {
        any = true;
        std::string columnName = st.column(0).toString();
        // The hidden row-identity column becomes the key and is never listed among the fields.
        if (columnName == odbc_types::kRowId) {
            info.key = std::move(columnName);
            continue;
        }
        // Only lengths from 1 to 65535 are passed on; for example, 0 or 70000 both become 0.
        const std::int64_t length = st.column(3).toInt64();
        info.fields.push_back(odbc_types::fieldFromCatalog(
            std::move(columnName), lower(st.column(1).toString()), lower(st.column(2).toString()),
            length > 0 && length < 65536 ? static_cast<int>(length) : 0));
    }
    if (!any) return nullptr;
    // An empty key after this makes openRecordset fall back to a snapshot.
    if (info.key.empty()) info.key = primaryKey(info);
    return &tables_.emplace(stored, std::move(info)).first->second;
}

// Yields the key's name only when the primary key has exactly one column and that field is Long,
// Integer or Byte. A two-column key or a text key gives an empty string.
std::string OdbcSession::primaryKey(const TableInfo& table) {
    // A table made elsewhere: its own primary key serves as the row identity when it is one
    // whole-number column.
    const std::vector<std::string> key = column(
        fmt::format("select k.column_name from information_schema.table_constraints c join "
                    "information_schema.key_column_usage k on k.constraint_name = "
                    "c.constraint_name and k.table_schema = c.table_schema and k.table_name = "
                    "c.table_name where c.constraint_type = 'PRIMARY KEY' and c.table_schema = {} "
                    "and c.table_name = ?",
                    schemaOf(engine_)),
        {Value(table.name)});
    if (key.size() != 1) return {};
    for (const FieldDef& f : table.fields) {
        if (f.name == key[0] && (f.type == FieldType::Long || f.type == FieldType::Integer ||
                                 f.type == FieldType::Byte))
            return f.name;
    }
    return {};
}

bool OdbcSession::viewExists(std::string_view name) {
    return !column(fmt::format("select table_name from information_schema.views where "
                               "table_schema = {} and table_name = ?",
                               schemaOf(engine_)),
                   {Value(lower(name))})
                .empty();
}

// MariaDB lists base tables by creation time, then name; PostgreSQL lists ordinary and partitioned
// relations of the current schema in oid order.
std::vector<std::string> OdbcSession::tableNames() {
    if (engine_ == dialect::Engine::MariaDb)
        return column(
            "select table_name from information_schema.tables where table_schema = "
            "database() and table_type = 'BASE TABLE' order by create_time, table_name",
            {});
    return column(
        "select c.relname from pg_class c join pg_namespace n on n.oid = "
        "c.relnamespace where n.nspname = current_schema() and c.relkind in ('r', 'p') "
        "order by c.oid",
        {});
}

}  // namespace dbaccess
