// The write batch: every write joins one open transaction, committed when it grows old, before
// an error leaves the layer, and at close. Many rows then cost one commit, and other programs
// still see them within a fraction of a second.
#include <fmt/format.h>

#include "dbaccess/background_commit.h"
#include "dbaccess/connection.h"

namespace dbaccess {

void Connection::beginWrite() {
    if (callerTrans_) {
        // Writing on in autocommit would commit piecemeal what the caller meant as one whole.
        if (sqlite3_get_autocommit(db_))
            throw DbError(kEngineFailure,
                          fmt::format("The transaction on '{}' was rolled back by the engine "
                                      "after an earlier error; roll it back and start again",
                                      path_));
        return;
    }
    if (inBatch_ && std::chrono::steady_clock::now() - batchStart_ >= options_.commitInterval)
        commit();
    if (inBatch_) return;
    // The engine would take the lock on a read-only file and refuse only the first write.
    if (sqlite3_db_readonly(db_, "main") == 1)
        throw DbError(kReadOnly,
                      fmt::format("Cannot update: the database '{}' is read-only", path_));
    // IMMEDIATE takes the write lock now, so a busy file shows here as kRowLocked and not as a
    // failed commit after the rows were written.
    exec("begin immediate", "begin immediate");
    inBatch_ = true;
    batchStart_ = std::chrono::steady_clock::now();
    workspace::batchOpened();
}

void Connection::commit() {
    if (!inBatch_ || !db_ || callerTrans_) return;
    if (sqlite3_get_autocommit(db_)) {
        // The engine rolled the batch back itself (it does on a full disk or an I/O error).
        inBatch_ = false;
        ++generation_;
        return;
    }
    exec("commit", "commit");
    inBatch_ = false;
    ++generation_;
}

Connection::Mark Connection::mark() const {
    // The engine may have rolled the batch back by itself; then the lock is gone.
    const bool locked = inBatch_ && db_ && !sqlite3_get_autocommit(db_);
    return {locked, generation_, locked ? sqlite3_total_changes64(db_) : 0};
}

bool Connection::unchangedSince(const Mark& earlier) const {
    const Mark now = mark();
    return earlier.locked && now.locked && now.generation == earlier.generation &&
           now.changes == earlier.changes;
}

void Connection::commitNoThrow() noexcept {
    try {
        commit();
    } catch (...) {
        // Reported by the caller's own commit() or the next write; a destructor cannot.
    }
}

void Connection::commitAfterError() noexcept {
    std::lock_guard lock(mutex_);
    if (db_) commitNoThrow();
}

void Connection::commitIfDue() noexcept {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !inBatch_ || !db_) return;
    if (std::chrono::steady_clock::now() - batchStart_ >= options_.commitInterval) commitNoThrow();
}

}  // namespace dbaccess
