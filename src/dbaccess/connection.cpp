#include "dbaccess/connection.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "dbaccess/background_commit.h"
#include "dbaccess/recordset_base.h"
#include "dbaccess/sqlite_error.h"

namespace dbaccess {

Connection::Connection(std::string path, const OpenOptions& options)
    : path_(std::move(path)), options_(options) {}

Connection::~Connection() {
    close();
}

std::shared_ptr<Connection> Connection::open(const std::string& path, const OpenOptions& options,
                                             bool create) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (create && exists)
        throw DbError(kDatabaseExists, fmt::format("The database '{}' already exists", path));
    if (!create && !exists)
        throw DbError(kFileNotFound, fmt::format("Could not find the database file '{}'", path));
    if (!create && !std::filesystem::is_regular_file(path, ec))
        throw DbError(kCannotOpen, fmt::format("'{}' is not a database file", path));

    // The engine counts its memory under one process-wide lock at every allocation unless told
    // otherwise, and nothing here reads the counts. It can be told only before its first use;
    // later the call changes nothing.
    static const int memoryCountsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryCountsOff;
    std::shared_ptr<Connection> conn(new Connection(path, options));
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &conn->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DbError err = engineError(conn->db_, rc, "", options.busyTimeout);
        conn->close();
        throw DbError(err.number(), fmt::format("{} ('{}')", err.description(), path));
    }
    try {
        sqlite3_extended_result_codes(conn->db_, 1);
        sqlite3_busy_timeout(conn->db_, static_cast<int>(options.busyTimeout.count()));
        // A double-quoted unknown name must be an error, not silently a text.
        sqlite3_db_config(conn->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(conn->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Reading the schema is what finds a file that is no database.
        conn->exec("select count(*) from sqlite_master", "open");
        if (!options.readOnly && !sqlite3_db_readonly(conn->db_, "main")) {
            conn->exec("pragma journal_mode=wal", "open");
            // WAL commits are atomic and survive a crash of the program; one sync per batch.
            conn->exec("pragma synchronous=normal", "open");
        }
    } catch (const DbError& e) {
        conn->close();
        if (create) std::filesystem::remove(path, ec);
        throw DbError(e.number(), fmt::format("{} ('{}')", e.description(), path));
    }
    workspace::add(conn);
    return conn;
}

void Connection::exec(const char* sql, std::string_view what) {
    Statement st = prepare(sql, what, false);
    st.run();
}

Statement Connection::prepare(const std::string& sql, std::string_view query, bool cache) {
    if (cache) {
        if (auto it = cache_.find(sql); it != cache_.end()) {
            sqlite3_stmt* stmt = it->second;
            cache_.erase(it);
            return Statement(*this, stmt, true, std::string(query));
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1),
                                      cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    check(rc, query.empty() ? std::string_view(sql) : query);
    if (!stmt) throw DbError(kSyntaxError, fmt::format("Empty statement '{}'", query));
    return Statement(*this, stmt, cache, std::string(query));
}

void Connection::release(sqlite3_stmt* stmt, bool cached) noexcept {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A statement of a closed connection was finalized with it.
    if (!cached || !db_) {
        sqlite3_finalize(stmt);
        return;
    }
    // Bounded: a program that builds texts with literals in them must not grow it forever.
    if (cache_.size() >= 256) {
        for (auto& [sql, s] : cache_)
            sqlite3_finalize(s);
        cache_.clear();
    }
    if (!cache_.emplace(sqlite3_sql(stmt), stmt).second) sqlite3_finalize(stmt);
}

void Connection::check(int rc, std::string_view query) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc, query);
}

void Connection::fail(int rc, std::string_view query) {
    throw engineError(db_, rc, query, options_.busyTimeout);
}

const Connection::TableInfo* Connection::table(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = tables_.find(key); it != tables_.end()) return &it->second;
    TableInfo info;
    {
        Statement st = prepare(
            "select name from sqlite_master where type='table' and name=? collate nocase", name);
        st.bind(1, Value(std::string(name)));
        if (!st.step()) return nullptr;
        info.name = st.column(0).toString();
    }
    Statement st = prepare("select name, type from pragma_table_info(?)", name);
    st.bind(1, Value(info.name));
    while (st.step()) {
        const std::string declared = st.column(1).toString();
        info.fields.push_back(fieldFromDeclared(st.column(0).toString(), declared));
        info.wholeRealsAsIntegers.push_back(keepsWholeRealsAsIntegers(declared));
    }
    info.index = std::make_shared<const FieldIndex>(info.fields);
    return &tables_.emplace(key, std::move(info)).first->second;
}

bool Connection::viewExists(std::string_view name) {
    Statement st =
        prepare("select 1 from sqlite_master where type='view' and name=? collate nocase", name);
    st.bind(1, Value(std::string(name)));
    return st.step();
}

void Connection::attach(RecordsetBase* rs) {
    recordsets_.push_back(rs);
}

void Connection::detach(RecordsetBase* rs) noexcept {
    std::lock_guard lock(mutex_);
    std::erase(recordsets_, rs);
}

void Connection::close() noexcept {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    // As the old engine closed a workspace: an open caller transaction is rolled back.
    if (callerTrans_) rollbackNoThrow();
    commitNoThrow();
    for (RecordsetBase* rs : recordsets_)
        rs->closedByDatabase();
    recordsets_.clear();
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    cache_.clear();
    tables_.clear();
    // v2: statements still out in a caller's hands are finalized when they come back.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    workspace::remove(this);
}

int Connection::openCount() {
    return workspace::count();
}

void Connection::closeAll() noexcept {
    for (auto& conn : workspace::all())
        conn->close();
}

Connection::Entry::Entry(Connection& conn) : conn_(conn), exceptions_(std::uncaught_exceptions()) {
    conn_.mutex_.lock();
    if (!conn_.db_) {
        conn_.mutex_.unlock();
        throw DbError(kClosed, fmt::format("The database '{}' is closed", conn_.path_));
    }
}

Connection::Entry::~Entry() {
    // An error leaving the layer must not leave the rows written before it uncommitted.
    if (std::uncaught_exceptions() > exceptions_) conn_.commitNoThrow();
    conn_.mutex_.unlock();
}

}  // namespace dbaccess
