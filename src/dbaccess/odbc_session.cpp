/*
 * Runs one ODBC connection to a MariaDB or PostgreSQL server in manual-commit mode for a Database
 * and its recordsets. open connects, picks the engine from the server's DBMS name, sets session
 * options, starts the committer thread and records a weak pointer in a process-wide registry that
 * openCount and closeAll read. Every public call holds an Entry on the recursive mutex; when an
 * Entry ends it marks a batch open, and beginWrite or the committer commits that batch once it is
 * commitInterval old. Commits and rollbacks go through endTransaction, which bumps generation_.
 * close stops the committer, closes the recordsets, ends the open transaction and frees the
 * statements and the connection.
 */
#include "dbaccess/odbc_session.h"

#include <sqlext.h>

#include <algorithm>

#include <fmt/format.h>

#include "dbaccess/odbc_error.h"
#include "dbaccess/odbc_recordset_base.h"
#include "odbc/diagnostics.h"
#include "odbc/environment.h"

namespace dbaccess {
namespace {

// The driver manager's environment lives as long as the program: connections come and go.
const odbc::Environment& environment() {
    // A function-local static is built on first use, and its initialisation is thread-safe.
    static const odbc::Environment env;
    return env;
}

// registryMutex guards registry(); the registry holds weak pointers, so it never keeps a session
// alive.
std::mutex registryMutex;
std::vector<std::weak_ptr<OdbcSession>>& registry() {
    static std::vector<std::weak_ptr<OdbcSession>> sessions;
    return sessions;
}

}  // namespace

OdbcSession::OdbcSession(const OpenOptions& options) : options_(options) {}

OdbcSession::~OdbcSession() {
    close();
}

std::shared_ptr<OdbcSession> OdbcSession::open(const std::string& connectionString,
                                               const OpenOptions& options) {
    // Built with new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<OdbcSession> session(new OdbcSession(options));
    session->connect(connectionString);
    session->configure();
    // The thread gets a raw pointer; close, which the destructor calls, joins it before the
    // session goes away.
    session->committer_ = std::thread([s = session.get()] { s->committer(); });
    std::lock_guard lock(registryMutex);
    auto& all = registry();
    // Sessions already destroyed are dropped at each open, so the list does not grow with every
    // open.
    std::erase_if(all, [](const auto& w) { return w.expired(); });
    all.push_back(session);
    return session;
}

void OdbcSession::connect(const std::string& connectionString) {
    try {
        connection_ = std::make_unique<odbc::Connection>(environment(), connectionString);
    } catch (const odbc::Error& e) {
        throw DbError(kFileNotFound, "Cannot connect to the database server: " + e.description());
    }
    char name[64] = {};
    SQLSMALLINT length = 0;
    odbcCheck(SQLGetInfo(handle(), SQL_DBMS_NAME, name, sizeof name, &length), SQL_HANDLE_DBC,
              handle(), "SQLGetInfo");
    const std::string dbms = name;
    // The engine is chosen by a substring of the DBMS name: a name containing "MySQL" or "MariaDB"
    // gives MariaDb, "PostgreSQL" gives PostgreSql. Any other name drops the connection and
    // throws, so no session for another server is returned.
    if (dbms.find("PostgreSQL") != std::string::npos) {
        engine_ = dialect::Engine::PostgreSql;
    } else if (dbms.find("MariaDB") != std::string::npos ||
               dbms.find("MySQL") != std::string::npos) {
        engine_ = dialect::Engine::MariaDb;
    } else {
        connection_.reset();
        throw DbError(kNotSupported,
                      fmt::format("The database server '{}' is not supported: MariaDB or "
                                  "PostgreSQL only",
                                  dbms));
    }
}

void OdbcSession::configure() {
    // The wait is at least 1 and is counted as milliseconds. MariaDB's lock wait is in whole
    // seconds, rounded up: 1500 gives (1500 + 999) / 1000 = 2 s, and 1 gives 1 s. PostgreSQL's
    // lock_timeout takes the milliseconds as they are.
    const long waitMs = std::max<long>(1, static_cast<long>(options_.busyTimeout.count()));
    if (engine_ == dialect::Engine::MariaDb) {
        // ANSI quotes and || make the dialect's SQL the same text as for SQLite; strict mode
        // refuses a text too long instead of cutting it.
        run("set session sql_mode = 'STRICT_ALL_TABLES,ANSI_QUOTES,PIPES_AS_CONCAT,"
            "NO_ENGINE_SUBSTITUTION'");
        run("set session transaction isolation level read committed");
        run(fmt::format("set session innodb_lock_wait_timeout = {}", (waitMs + 999) / 1000));
    } else {
        run("set client_encoding = 'UTF8'");
        run("set session characteristics as transaction isolation level read committed");
        run(fmt::format("set lock_timeout = {}", waitMs));
    }
    // After this, every statement opens a server transaction that stays open until endTransaction
    // ends it.
    odbcCheck(SQLSetConnectAttr(handle(), SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, handle(), "autocommit off");
}

void OdbcSession::run(const std::string& sql) {
    // The statement is used once and not cached; the SQL itself is the text given with any error.
    OdbcStatement st(handle(), sql, sql);
    st.execute();
}

OdbcSession::Entry::Entry(OdbcSession& session)
    : session_(session), lock_(session.mutex_), exceptions_(std::uncaught_exceptions()) {
    if (!session.isOpen()) throw DbError(kClosed, "The database is closed");
}

OdbcSession::Entry::~Entry() {
    // The batch is committed when an error leaves the call outside a caller transaction;
    // otherwise, if no batch is open, one is marked open so that it gets committed later.
    if (std::uncaught_exceptions() > exceptions_ && !session_.callerTrans_) {
        session_.commitNoThrow();
    } else if (!session_.inBatch_ && session_.isOpen()) {
        // In manual commit a read opens a server transaction too, which holds the metadata
        // locks of what it read (another connection's DDL on those tables would wait): it ends
        // with the batch, by the committer if no write comes.
        session_.inBatch_ = true;
        session_.batchStart_ = std::chrono::steady_clock::now();
        // Waking the committer restarts its wait, so its next check comes one commitInterval after
        // this batch started.
        session_.wake_.notify_all();
    }
}

OdbcStatement& OdbcSession::cached(const std::string& sql, std::string_view query) {
    // Bounded: queries with texts written inline would make it grow without end. No caller
    // holds a statement across a call that prepares another.
    if (statements_.size() >= 256 && !statements_.contains(sql)) statements_.clear();
    // operator[] inserts an empty slot first; if preparing throws, the slot is erased so a later
    // call prepares again instead of finding it empty.
    auto& slot = statements_[sql];
    if (!slot) {
        try {
            slot = std::make_unique<OdbcStatement>(handle(), sql, std::string(query));
        } catch (...) {
            statements_.erase(sql);
            throw;
        }
    }
    return *slot;
}

void OdbcSession::beginWrite() {
    const auto now = std::chrono::steady_clock::now();
    // A batch at least commitInterval old is committed before the write, which then starts a fresh
    // batch at now. With an interval of 1 s and a batch 1.2 s old, the write commits first. Under
    // a caller transaction nothing is committed here.
    if (inBatch_ && !callerTrans_ && now - batchStart_ >= options_.commitInterval) commit();
    if (!inBatch_) {
        inBatch_ = true;
        batchStart_ = now;
    }
}

void OdbcSession::endTransaction(SQLSMALLINT completion) {
    // Incremented before SQLEndTran, so even a failed end changes the generation.
    ++generation_;
    odbcCheck(SQLEndTran(SQL_HANDLE_DBC, handle(), completion), SQL_HANDLE_DBC, handle(),
              completion == SQL_COMMIT ? "commit" : "rollback");
}

void OdbcSession::commit() {
    // Nothing happens inside a caller transaction or on a closed session; inBatch_ is cleared only
    // after SQLEndTran succeeds.
    if (callerTrans_ || !isOpen()) return;
    // Reads open a server transaction too (manual commit); ending it lets go of its snapshot.
    endTransaction(SQL_COMMIT);
    inBatch_ = false;
}

void OdbcSession::commitNoThrow() noexcept {
    try {
        commit();
    } catch (...) {
        // Reported by the next commit, which meets the same server.
    }
}

void OdbcSession::beginTrans() {
    if (callerTrans_)
        throw DbError(kInvalidOperation, "A transaction is already open on this database");
    // The pending batch is committed first, so the caller's transaction holds only its own work.
    // With inBatch_ set, neither Entry nor the committer starts or commits a batch until it ends.
    commit();
    callerTrans_ = true;
    inBatch_ = true;
}

void OdbcSession::commitTrans() {
    if (!callerTrans_) throw DbError(kNoTransaction, "Commit without a transaction");
    endTransaction(SQL_COMMIT);
    // Both flags are cleared only after the commit succeeds.
    callerTrans_ = false;
    inBatch_ = false;
}

void OdbcSession::rollback() {
    if (!callerTrans_) throw DbError(kNoTransaction, "Rollback without a transaction");
    endTransaction(SQL_ROLLBACK);
    callerTrans_ = false;
    inBatch_ = false;
    // Each recordset is told of the rollback, so rows it holds in memory are read again.
    for (OdbcRecordsetBase* rs : recordsets_)
        rs->rolledBack();
}

void OdbcSession::committer() {
    // The committer holds mutex_ except while it waits, so its commits never run during a call
    // that holds an Entry.
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, options_.commitInterval);
        // Wakes come every commitInterval or on notify, and each one checks the conditions again,
        // so a spurious wake commits nothing early.
        if (stopping_ || !inBatch_ || callerTrans_) continue;
        if (std::chrono::steady_clock::now() - batchStart_ >= options_.commitInterval)
            commitNoThrow();
    }
}

void OdbcSession::attach(OdbcRecordsetBase* rs) {
    recordsets_.push_back(rs);
}

void OdbcSession::detach(OdbcRecordsetBase* rs) noexcept {
    std::erase(recordsets_, rs);
}

void OdbcSession::close() noexcept {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock so the committer sees it after waking; the lock is
        // released before joining so that the committer can finish.
        stopping_ = true;
    }
    wake_.notify_all();
    // Joining its own thread would throw std::system_error, so close called on the committer
    // thread skips the join.
    if (committer_.joinable() && committer_.get_id() != std::this_thread::get_id())
        committer_.join();
    std::lock_guard lock(mutex_);
    // A second close returns here, because the first one reset connection_.
    if (!connection_) return;
    // The loop runs over a copy of the list.
    for (OdbcRecordsetBase* rs : std::vector(recordsets_))
        rs->closedBySession();
    recordsets_.clear();
    // A caller transaction left open is undone, as with SQLite; a write batch is kept.
    if (callerTrans_) {
        // The results of SQLEndTran are not checked, because close is noexcept.
        SQLEndTran(SQL_HANDLE_DBC, handle(), SQL_ROLLBACK);
        callerTrans_ = false;
    } else {
        SQLEndTran(SQL_HANDLE_DBC, handle(), SQL_COMMIT);
    }
    // Statement handles are freed before the connection they belong to is released.
    statements_.clear();
    connection_.reset();
}

int OdbcSession::openCount() {
    std::lock_guard lock(registryMutex);
    // Counts only sessions that are still alive and still have a connection.
    return static_cast<int>(std::count_if(registry().begin(), registry().end(), [](const auto& w) {
        auto s = w.lock();
        return s && s->isOpen();
    }));
}

void OdbcSession::closeAll() noexcept {
    // Strong pointers are collected under registryMutex and each session is closed after the lock
    // is released. close takes the session's mutex and joins a thread, so none of that runs under
    // registryMutex, and the pointers keep each session alive while it closes.
    std::vector<std::shared_ptr<OdbcSession>> open;
    {
        std::lock_guard lock(registryMutex);
        for (const auto& w : registry()) {
            if (auto s = w.lock()) open.push_back(std::move(s));
        }
    }
    for (const auto& s : open)
        s->close();
}

}  // namespace dbaccess
