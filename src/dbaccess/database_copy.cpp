/*
 * Copies one SQLite database file into another through the engine's online backup. openFile opens
 * each side with a busy wait and wraps the handle so it is closed on every path. copyAll runs the
 * backup. copyDatabaseFile rejects server targets and missing sources, opens the source read-only
 * and the target created or opened for writing, and deletes the target before rethrowing when any
 * step throws.
 */
#include "dbaccess/database_copy.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "dbaccess/sqlite_error.h"

namespace dbaccess {

namespace {

using Handle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

constexpr std::chrono::milliseconds kBusyWait{2000};

Handle openFile(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // The handle is wrapped before rc is checked, so a failed open still closes the connection
    // object sqlite3_open_v2 may hand back.
    Handle h(db, &sqlite3_close_v2);
    if (rc != SQLITE_OK) throw engineError(db, rc, path, kBusyWait);
    sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
    return h;
}

void copyAll(sqlite3* source, sqlite3* target) {
    sqlite3_backup* b = sqlite3_backup_init(target, "main", source, "main");
    if (b == nullptr) throw engineError(target, sqlite3_errcode(target), "backup", kBusyWait);
    // One step copies every page under one read transaction: a consistent picture.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw engineError(target, rc, "backup", kBusyWait);
}

}  // namespace

void copyDatabaseFile(const std::string& from, const std::string& to) {
    if (from.rfind("odbc:", 0) == 0) {
        throw DbError(kNotSupported, "a copy needs a database file, not " + from);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        throw DbError(kFileNotFound, "Could not find file '" + from + "'.");
    }
    try {
        const Handle source = openFile(from, SQLITE_OPEN_READONLY);
        const Handle target = openFile(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        copyAll(source.get(), target.get());
    } catch (...) {
        // The error_code overload keeps a failed removal from throwing over the exception being
        // rethrown.
        std::filesystem::remove(to, ec);
        throw;
    }
}

}  // namespace dbaccess
