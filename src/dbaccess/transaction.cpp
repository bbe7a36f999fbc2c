// The caller's transaction: the write batch, held open until the caller ends it. While it is
// open, nothing commits on its own (no timed commit, no commit before an error, none by the
// background committer), so a rollback leaves nothing of it.
#include <fmt/format.h>

#include "dbaccess/connection.h"
#include "dbaccess/recordset_base.h"

namespace dbaccess {

void Connection::beginTrans() {
    if (callerTrans_)
        throw DbError(kInvalidOperation,
                      fmt::format("A transaction is already open on '{}'", path_));
    commit();
    beginWrite();
    callerTrans_ = true;
}

void Connection::commitTrans() {
    if (!callerTrans_)
        throw DbError(kNoTransaction, fmt::format("Commit without a transaction on '{}'", path_));
    if (sqlite3_get_autocommit(db_)) {
        rollbackNoThrow();
        throw DbError(kEngineFailure,
                      fmt::format("The transaction on '{}' was rolled back by the engine after an "
                                  "earlier error; nothing of it was kept",
                                  path_));
    }
    // A failed commit leaves the transaction open for the caller to roll back.
    exec("commit", "commit");
    callerTrans_ = false;
    inBatch_ = false;
    ++generation_;
}

void Connection::rollback() {
    if (!callerTrans_)
        throw DbError(kNoTransaction, fmt::format("Rollback without a transaction on '{}'", path_));
    rollbackNoThrow();
}

void Connection::rollbackNoThrow() noexcept {
    if (db_ && !sqlite3_get_autocommit(db_)) {
        // Fails only when the engine already rolled back, which is what was wanted.
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
    }
    callerTrans_ = false;
    inBatch_ = false;
    ++generation_;
    for (RecordsetBase* rs : recordsets_)
        rs->rolledBack();
}

}  // namespace dbaccess
