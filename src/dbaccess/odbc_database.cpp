/*
 * Carries out the Database operations against a server session: opening a recordset, running
 * non-select statements, creating a table and listing its fields. Each entry point holds an
 * OdbcSession::Entry for its whole body and translates SQL for the session's engine through
 * dialect. Every write calls beginWrite first. Statements that change the schema call
 * schemaChanged afterwards, so the cached catalogue does not outlive them.
 */
#include "dbaccess/odbc_database.h"

#include <fmt/format.h>

#include "dbaccess/dialect.h"
#include "dbaccess/error.h"
#include "dbaccess/odbc_keyset.h"
#include "dbaccess/odbc_snapshot.h"
#include "dbaccess/odbc_types.h"

namespace dbaccess::odbc_database {

// The choice goes as follows. A non-select throws kInvalidOperation. A single-table query on a
// table with a row identity gets an OdbcKeyset. A single-table query naming neither a table nor a
// view throws kTableNotFound. Everything else, including a keyless table, gets an OdbcSnapshot
// over the translated whole query.
std::unique_ptr<Recordset> openRecordset(const std::shared_ptr<OdbcSession>& session,
                                         std::string_view sql) {
    OdbcSession::Entry e(*session);
    const dialect::Query q = dialect::translate(sql, session->engine());
    if (q.kind != dialect::StatementKind::Select)
        throw DbError(
            kInvalidOperation,
            fmt::format("Invalid operation: a recordset needs a select query, not '{}'", sql));
    if (q.singleTable) {
        const OdbcSession::TableInfo* t = session->table(q.table);
        if (t && !t->key.empty())
            return std::make_unique<OdbcKeyset>(session, std::string(sql), *t, q);
        if (!t && !session->viewExists(q.table))
            throw DbError(
                kTableNotFound,
                fmt::format("Cannot find the input table or query '{}' in '{}'", q.table, sql));
    }
    return std::make_unique<OdbcSnapshot>(session, std::string(sql), q.whole);
}

// Statements run one after another, so a select found later throws only after the earlier
// statements have already run. The result is the sum of the affected-row counts of the data
// statements.
long execute(OdbcSession& session, std::string_view sql) {
    OdbcSession::Entry e(session);
    long changed = 0;
    for (const std::string& one : dialect::splitStatements(sql)) {
        const dialect::Query q = dialect::translate(one, session.engine());
        if (q.kind == dialect::StatementKind::Select)
            throw DbError(kExecuteSelect, fmt::format("Cannot execute a select query: '{}'", one));
        // DDL and unclassified statements count as schema changes: each runs through a one-off
        // statement, adds nothing to the count and drops the catalogue cache.
        const bool schema =
            q.kind == dialect::StatementKind::Ddl || q.kind == dialect::StatementKind::Other;
        session.beginWrite();
        if (schema) {
            // Run once, not kept prepared; MariaDB commits around DDL by itself.
            OdbcStatement st(session.handle(), q.whole.sql, one);
            st.execute(q.whole.params);
            session.schemaChanged();
        } else {
            OdbcStatement& st = session.cached(q.whole.sql, one);
            st.execute(q.whole.params);
            // A negative row count, as a driver reports when it cannot tell, is counted as 0.
            changed += std::max(0L, st.rowCount());
        }
    }
    return changed;
}

// Checks run before anything is written: the table needs a name and at least one field, and a name
// the catalogue already knows throws kTableExists. The column list starts with the engine's
// row-identity column, followed by each field quoted with its server type.
void createTable(OdbcSession& session, const TableDef& table) {
    OdbcSession::Entry e(session);
    if (table.name.empty() || table.fields.empty())
        throw DbError(
            kInvalidArgument,
            fmt::format("The table '{}' needs a name and at least one field", table.name));
    if (session.table(table.name))
        throw DbError(kTableExists, fmt::format("The table '{}' already exists", table.name));
    const dialect::Engine engine = session.engine();
    std::string columns = odbc_types::rowIdColumn(engine);
    for (const FieldDef& f : table.fields) {
        if (f.name.empty())
            throw DbError(kInvalidArgument, fmt::format("A field of '{}' has no name", table.name));
        columns +=
            ", " + dialect::quoteName(f.name, engine) + " " + odbc_types::columnType(f, engine);
    }
    session.beginWrite();
    // Any engine prerequisite statement runs before the create, inside the same write.
    if (const std::string pre = odbc_types::prerequisites(engine); !pre.empty()) {
        OdbcStatement st(session.handle(), pre, "create table");
        st.execute();
    }
    const std::string sql =
        fmt::format("create table {} ({}){}", dialect::quoteName(table.name, engine), columns,
                    odbc_types::tableOptions(engine));
    OdbcStatement st(session.handle(), sql, sql);
    st.execute();
    session.schemaChanged();
}

// Returns a copy of the catalogue's fields, which never include the row-identity column.
std::vector<FieldDef> fields(OdbcSession& session, std::string_view table) {
    OdbcSession::Entry e(session);
    const OdbcSession::TableInfo* t = session.table(table);
    if (!t) throw DbError(kTableNotFound, fmt::format("Cannot find the table '{}'", table));
    return t->fields;
}

}  // namespace dbaccess::odbc_database
