#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "dbaccess/field_index.h"
#include "dbaccess/statement.h"

namespace dbaccess {

class RecordsetBase;

// The engine side of one open database: the SQLite handle, the statement cache, the write
// batch and the recordsets opened on it. Shared by the Database and its recordsets, so a
// recordset outliving its database finds it closed instead of dangling.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    // Opens (or, with `create`, creates) the file; see Database::open/create for the errors.
    static std::shared_ptr<Connection> open(const std::string& path, const OpenOptions& options,
                                            bool create);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Held by every public entry point: serialises it with the background commit, gives kClosed
    // on a closed connection, and commits the write batch when an error leaves the call.
    class Entry {
      public:
        explicit Entry(Connection& conn);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        Connection& conn_;
        int exceptions_;
    };

    // A statement for `sql`, from the cache when the same text was prepared before. `query` is
    // the caller's text, for error messages.
    Statement prepare(const std::string& sql, std::string_view query, bool cache = true);
    void release(sqlite3_stmt* stmt, bool cached) noexcept;

    // Throws the DbError for a failed engine call (`rc` not OK/ROW/DONE).
    void check(int rc, std::string_view query);
    [[noreturn]] void fail(int rc, std::string_view query);

    // Makes sure a write batch is open (taking the write lock; kRowLocked when it stays busy),
    // committing the current one first when it is older than the commit interval.
    void beginWrite();
    // Commits the open batch, if any; nothing while a caller transaction is open, which only
    // commitTrans() ends.
    void commit();
    // The caller's transaction (Database::beginTrans and the rest). beginTrans commits the open
    // batch first and takes the write lock (kRowLocked when it stays busy); kInvalidOperation
    // when one is open already. commitTrans and rollback give kNoTransaction without one;
    // commitTrans gives kEngineFailure when the engine rolled the transaction back by itself.
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTrans() const { return callerTrans_; }
    // Commits when the batch is due and the connection is idle; for the background committer.
    void commitIfDue() noexcept;
    // Commits the open batch for an error that leaves the layer outside an Entry; a failed
    // commit is reported by the next one.
    void commitAfterError() noexcept;
    // Counts commits: a value unchanged since a beginWrite means the lock was held throughout.
    std::uint64_t batchGeneration() const { return generation_; }
    bool batchOpen() const { return inBatch_; }

    // What a read can tell a later one: two marks taken while one write batch stayed open, with
    // no row written through this connection in between, saw the same stored rows (no other
    // connection can write while the batch holds the lock).
    struct Mark {
        bool locked = false;
        std::uint64_t generation = 0;
        std::int64_t changes = 0;
    };
    Mark mark() const;
    // True when nothing can have changed any row since `earlier` was taken.
    bool unchangedSince(const Mark& earlier) const;

    // Holds the connection's lock outside an Entry (to release statements of a recordset that
    // closes, while the background committer may use the engine).
    std::unique_lock<std::recursive_mutex> hold() { return std::unique_lock(mutex_); }

    // The table as stored and its fields, or nullptr when no such table exists (views excluded).
    struct TableInfo {
        std::string name;
        std::vector<FieldDef> fields;
        std::vector<bool> wholeRealsAsIntegers;  // per field: see keepsWholeRealsAsIntegers
        // The fields by name, built once for every keyset opened on the table.
        std::shared_ptr<const FieldIndex> index;
    };
    const TableInfo* table(std::string_view name);
    bool viewExists(std::string_view name);
    void schemaChanged() { tables_.clear(); }

    void attach(RecordsetBase* rs);
    void detach(RecordsetBase* rs) noexcept;

    void close() noexcept;
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    const OpenOptions& options() const { return options_; }

    static int openCount();
    static void closeAll() noexcept;

  private:
    Connection(std::string path, const OpenOptions& options);
    void commitNoThrow() noexcept;
    // Rolls the open transaction back, and tells the recordsets that rows they hold may be gone.
    void rollbackNoThrow() noexcept;
    void exec(const char* sql, std::string_view what);

    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
    OpenOptions options_;
    // Idle prepared statements by SQL text; a statement in use is out of the map.
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::atomic<bool> inBatch_ = false;
    std::chrono::steady_clock::time_point batchStart_;
    std::uint64_t generation_ = 0;
    bool callerTrans_ = false;  // the open batch is the caller's transaction
    std::unordered_map<std::string, TableInfo> tables_;
    std::vector<RecordsetBase*> recordsets_;
};

}  // namespace dbaccess
