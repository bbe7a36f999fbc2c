/*
 * Opens and works on one database, backed either by a local SQLite Connection or, for targets
 * starting with "odbc:" or "ODBC:", by an OdbcSession. Each method tests server_ first and hands
 * server work to the session or the odbc_database helpers. Local calls take a Connection::Entry
 * before touching the engine. The Entry serialises them with the background committer, refuses a
 * closed connection and commits the write batch when an error escapes. Text is translated by the
 * dialect layer before it runs. Single-table selects get a keyset recordset; other selects get a
 * snapshot.
 */
#include "dbaccess/database.h"

#include <fmt/format.h>

#include "dbaccess/connection.h"
#include "dbaccess/dialect.h"
#include "dbaccess/keyset_recordset.h"
#include "dbaccess/odbc_database.h"
#include "dbaccess/odbc_session.h"
#include "dbaccess/snapshot_recordset.h"

namespace dbaccess {
namespace {

// Only the all-lower and all-upper spellings count; a mixed form such as "Odbc:" is taken as a
// file path.
bool isServerTarget(std::string_view target) {
    return target.size() >= 5 && (target.starts_with("odbc:") || target.starts_with("ODBC:"));
}

}  // namespace

Database::Database(std::string path, std::shared_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::Database(std::string path, std::shared_ptr<OdbcSession> server)
    : path_(std::move(path)), server_(std::move(server)) {}

Database::~Database() {
    close();
}

std::unique_ptr<Database> Database::open(const std::string& target, const OpenOptions& options) {
    // The five-character prefix is stripped before the rest goes to OdbcSession::open, while path_
    // keeps the full target.
    if (isServerTarget(target))
        return std::unique_ptr<Database>(
            new Database(target, OdbcSession::open(target.substr(5), options)));
    // An empty path is refused here, before Connection::open checks whether the file exists.
    if (target.empty()) throw DbError(kInvalidArgument, "No database path given");
    return std::unique_ptr<Database>(
        new Database(target, Connection::open(target, options, false)));
}

std::unique_ptr<Database> Database::create(const std::string& path, std::string_view collation,
                                           const OpenOptions& options) {
    // The collation string names the old engine's sort order; texts here are UTF-8 and compare
    // as dialect.h says, so only its form is checked.
    if (!collation.empty() && !collation.starts_with(";"))
        throw DbError(kInvalidArgument, fmt::format("Invalid collation string '{}'", collation));
    // Checked after the collation, so a bad collation string is reported first.
    if (path.empty()) throw DbError(kInvalidArgument, "No database path given");
    // A server target is opened, not created, and the collation string plays no part for it.
    if (isServerTarget(path)) return open(path, options);
    // With create set, Connection::open gives kDatabaseExists when the file is already there and
    // removes a new file whose setup fails.
    return std::unique_ptr<Database>(new Database(path, Connection::open(path, options, true)));
}

std::unique_ptr<Recordset> Database::openRecordset(std::string_view sql) {
    if (server_) return odbc_database::openRecordset(server_, sql);
    // Taken before translating, so a closed connection gives kClosed even for a malformed query.
    Connection::Entry e(*connection_);
    const dialect::Query q = dialect::translate(sql);
    if (q.kind != dialect::StatementKind::Select)
        throw DbError(kInvalidOperation,
                      fmt::format("Invalid operation: a recordset needs a select "
                                  "query, not '{}'",
                                  sql));
    // A stored table gets a KeysetRecordset built from its cached TableInfo. A view of that name
    // falls through to a snapshot. Any other name gives kTableNotFound.
    if (q.singleTable) {
        if (const Connection::TableInfo* t = connection_->table(q.table))
            return std::make_unique<KeysetRecordset>(connection_, std::string(sql), *t, q);
        if (!connection_->viewExists(q.table))
            throw DbError(kTableNotFound, fmt::format("Cannot find the input table or query '{}' "
                                                      "in '{}'",
                                                      q.table, sql));
    }
    // Anything that is not a single stored table is read through a SnapshotRecordset over the
    // translated statement.
    return std::make_unique<SnapshotRecordset>(connection_, std::string(sql), q.whole);
}

long Database::execute(std::string_view sql) {
    if (server_) return odbc_database::execute(*server_, sql);
    Connection::Entry e(*connection_);
    long changed = 0;
    // The text may hold several statements, run in turn. One that fails stops the rest, and those
    // already run stay in the batch, which the Entry commits as the error leaves.
    for (const std::string& one : dialect::splitStatements(sql)) {
        const dialect::Query q = dialect::translate(one);
        if (q.kind == dialect::StatementKind::Select)
            throw DbError(kExecuteSelect, fmt::format("Cannot execute a select query: '{}'", one));
        const bool ddl = q.kind == dialect::StatementKind::Ddl;
        if (q.kind == dialect::StatementKind::Other) {
            connection_->commit();  // pragmas and the like cannot run inside a transaction
        } else {
            // Data and DDL statements run inside the write batch, opening it and taking the write
            // lock when none is open.
            connection_->beginWrite();
        }
        // DDL is prepared without the cache; other kinds are cached by their translated text.
        Statement st = connection_->prepare(q.whole.sql, one, !ddl);
        st.bindAll(q.whole.params);
        st.run();
        // After DDL or other statements the cached table descriptions are dropped because the
        // schema may differ. Data statements add their row count, so deletes of 3 and then 2 rows
        // return 5.
        if (ddl || q.kind == dialect::StatementKind::Other)
            connection_->schemaChanged();
        else
            changed += sqlite3_changes(connection_->handle());
    }
    return changed;
}

void Database::createTable(const TableDef& table) {
    if (server_) return odbc_database::createTable(*server_, table);
    Connection::Entry e(*connection_);
    if (table.name.empty() || table.fields.empty())
        throw DbError(kInvalidArgument, fmt::format("The table '{}' needs a name and at least one "
                                                    "field",
                                                    table.name));
    // The lookup ignores case, so "Items" counts as existing when "items" does.
    if (connection_->table(table.name))
        throw DbError(kTableExists, fmt::format("The table '{}' already exists", table.name));
    std::string columns;
    for (const FieldDef& f : table.fields) {
        if (f.name.empty())
            throw DbError(kInvalidArgument, fmt::format("A field of '{}' has no name", table.name));
        // For fields a and b this builds "<a> <type of a>, <b> <type of b>", each name quoted by
        // the dialect.
        columns +=
            (columns.empty() ? "" : ", ") + dialect::quoteName(f.name) + " " + declaredType(f);
    }
    const std::string sql =
        fmt::format("create table {} ({})", dialect::quoteName(table.name), columns);
    // The create runs in the write batch like any write. The table cache is dropped after it so
    // that later lookups read the new table.
    connection_->beginWrite();
    Statement st = connection_->prepare(sql, sql, false);
    st.run();
    connection_->schemaChanged();
}

std::vector<std::string> Database::tableNames() {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->tableNames();
    }
    Connection::Entry e(*connection_);
    std::vector<std::string> names;
    // The escaped underscore keeps like from treating it as a wildcard, so only the engine's own
    // sqlite_ tables are left out.
    Statement st = connection_->prepare(
        "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape "
        "'\\' order by rowid",
        "tableNames");
    while (st.step())
        names.push_back(st.column(0).toString());
    return names;
}

bool Database::tableExists(std::string_view name) {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->table(name) != nullptr;
    }
    Connection::Entry e(*connection_);
    return connection_->table(name) != nullptr;
}

std::vector<FieldDef> Database::fields(std::string_view table) {
    if (server_) return odbc_database::fields(*server_, table);
    Connection::Entry e(*connection_);
    const Connection::TableInfo* t = connection_->table(table);
    if (!t) throw DbError(kTableNotFound, fmt::format("Cannot find the table '{}'", table));
    return t->fields;
}

// Goes through fields(), so a missing table gives kTableNotFound and a server database is served
// there too.
std::vector<std::string> Database::fieldNames(std::string_view table) {
    std::vector<std::string> names;
    for (const FieldDef& f : fields(table))
        names.push_back(f.name);
    return names;
}

void Database::commit() {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->commit();
    }
    Connection::Entry e(*connection_);
    connection_->commit();
}

void Database::beginTrans() {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->beginTrans();
    }
    Connection::Entry e(*connection_);
    connection_->beginTrans();
}

void Database::commitTrans() {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->commitTrans();
    }
    Connection::Entry e(*connection_);
    connection_->commitTrans();
}

void Database::rollback() {
    if (server_) {
        OdbcSession::Entry e(*server_);
        return server_->rollback();
    }
    Connection::Entry e(*connection_);
    connection_->rollback();
}

// Takes no Entry; a closed connection reports no transaction instead of its stale flag.
bool Database::inTransaction() const {
    if (server_) return server_->isOpen() && server_->inTrans();
    return connection_->isOpen() && connection_->inTrans();
}

void Database::close() noexcept {
    if (server_) return server_->close();
    // Closing again is harmless, since Connection::close returns at once when its handle is
    // already gone.
    connection_->close();
}

bool Database::isOpen() const {
    if (server_) return server_->isOpen();
    return connection_->isOpen();
}

int Database::openCount() {
    // Open local connections as counted by the workspace registry, plus what OdbcSession reports.
    return Connection::openCount() + OdbcSession::openCount();
}

void Database::closeAll() noexcept {
    // Local connections close first, each rolling back a caller transaction and committing its
    // batch.
    Connection::closeAll();
    OdbcSession::closeAll();
}

}  // namespace dbaccess
