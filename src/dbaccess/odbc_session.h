#pragma once

#include <sql.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/dialect.h"
#include "dbaccess/error.h"
#include "dbaccess/odbc_statement.h"
#include "odbc/connection.h"

namespace dbaccess {

class OdbcRecordsetBase;

// The server side of one open Database ("odbc:<connection string>"): the ODBC connection in
// manual-commit mode, the write batch and caller transactions, the statements kept prepared,
// the catalogue, and the recordsets opened on it. Shared by the Database and its recordsets.
//
// Write batches as with SQLite: writes run in one server transaction that commits when it is
// commitInterval old (at the next write, or by this session's committer thread when the
// caller goes idle), before an error leaves the layer, on commit() and on close(). Row locks
// are the server's: a write waits for another connection's lock at most busyTimeout (the
// server's own lock-wait timeout is set to it), then gives kRowLocked. Reads run at READ
// COMMITTED, so every read sees what other connections committed.
class OdbcSession : public std::enable_shared_from_this<OdbcSession> {
  public:
    // Connects with `connectionString`; kFileNotFound (3024) with the driver's text when the
    // server cannot be reached or refuses the login or the database.
    static std::shared_ptr<OdbcSession> open(const std::string& connectionString,
                                             const OpenOptions& options);
    ~OdbcSession();
    OdbcSession(const OdbcSession&) = delete;
    OdbcSession& operator=(const OdbcSession&) = delete;

    // Held by every public entry point: serialises it with the committer, gives kClosed on a
    // closed session, and commits the write batch when an error leaves the call.
    class Entry {
      public:
        explicit Entry(OdbcSession& session);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        OdbcSession& session_;
        std::unique_lock<std::recursive_mutex> lock_;
        int exceptions_;
    };

    dialect::Engine engine() const { return engine_; }
    SQLHDBC handle() const { return connection_->handle(); }
    const OpenOptions& options() const { return options_; }

    // A statement for `sql` kept prepared for the life of the session.
    OdbcStatement& cached(const std::string& sql, std::string_view query);

    // Marks the batch open before a write, committing first when it is due.
    void beginWrite();
    void commit();
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTrans() const { return callerTrans_; }
    // Counts the ends of server transactions: unchanged since an edit, its row lock still holds.
    std::uint64_t generation() const { return generation_; }

    struct TableInfo {
        std::string name;  // as stored
        std::vector<FieldDef> fields;
        // The row identity column: the hidden one of tables made here, else a primary key of one
        // whole-number column; empty when the table has neither (its recordsets are snapshots).
        std::string key;
    };
    // The table, or nullptr when there is none of that name (views excluded).
    const TableInfo* table(std::string_view name);
    bool viewExists(std::string_view name);
    std::vector<std::string> tableNames();
    void schemaChanged() { tables_.clear(); }

    void attach(OdbcRecordsetBase* rs);
    void detach(OdbcRecordsetBase* rs) noexcept;
    std::unique_lock<std::recursive_mutex> hold() { return std::unique_lock(mutex_); }

    void close() noexcept;
    bool isOpen() const { return connection_ != nullptr; }

    static int openCount();
    static void closeAll() noexcept;

  private:
    OdbcSession(const OpenOptions& options);
    void connect(const std::string& connectionString);
    void configure();
    void run(const std::string& sql);
    void endTransaction(SQLSMALLINT completion);
    void commitNoThrow() noexcept;
    void committer();
    std::vector<std::string> column(const std::string& sql, const std::vector<Value>& params);
    std::string primaryKey(const TableInfo& table);

    std::recursive_mutex mutex_;
    OpenOptions options_;
    dialect::Engine engine_ = dialect::Engine::MariaDb;
    std::unique_ptr<odbc::Connection> connection_;
    std::unordered_map<std::string, std::unique_ptr<OdbcStatement>> statements_;
    bool inBatch_ = false;
    bool callerTrans_ = false;
    std::uint64_t generation_ = 0;
    std::chrono::steady_clock::time_point batchStart_;
    std::unordered_map<std::string, TableInfo> tables_;
    std::vector<OdbcRecordsetBase*> recordsets_;

    std::condition_variable_any wake_;
    bool stopping_ = false;
    std::thread committer_;
};

}  // namespace dbaccess
