/*
 * Turns a failed SQLite result code into the layer's DbError. mapError picks the old engine's
 * error number and a fixed description: first from the exact extended code, then from the primary
 * code in the low byte, and for a plain SQLITE_ERROR from words in the engine's message.
 * engineError joins that description with the engine's own message, a wait note for lock errors
 * and the query text.
 */
#include "dbaccess/sqlite_error.h"

#include <string>

#include <fmt/format.h>

namespace dbaccess {
namespace {

// The old engine's error number, and the fixed description that opens the DbError text.
struct Mapped {
    int number;
    const char* what;
};

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// Extended codes keep their primary code in the low byte. The first switch catches the exact
// constraint kinds; the second, on rc & 0xff, sorts every other code by its family, so
// SQLITE_BUSY_SNAPSHOT lands on kRowLocked and a foreign-key constraint falls to the general
// constraint case.
Mapped mapError(int rc, std::string_view msg) {
    switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return {kDuplicateKey, "Duplicate value in a unique index"};
        case SQLITE_CONSTRAINT_NOTNULL:
            return {kRequired, "A required field is Null"};
        case SQLITE_CONSTRAINT_CHECK:
            return {kValidationRule, "The validation rule refused the row"};
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {kRowLocked, "The row is locked by another user"};
        case SQLITE_CONSTRAINT:
            return {kValidationRule, "A constraint refused the row"};
        case SQLITE_READONLY:
            return {kReadOnly, "The database is read-only"};
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return {kNotADatabase, "Not a database, or the file is damaged"};
        case SQLITE_CANTOPEN:
            return {kCannotOpen, "Cannot open the database file"};
        case SQLITE_IOERR:
        case SQLITE_FULL:
            return {kDiskIo, "Disk or file system error"};
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
            return {kInvalidArgument, "Invalid argument"};
        case SQLITE_ERROR:
            // The checks run in order and the first word found wins; a SQLITE_ERROR whose message
            // matches none of them ends as kEngineFailure.
            if (contains(msg, "no such table")) return {kTableNotFound, "Unknown table"};
            if (contains(msg, "no such column")) return {kUnknownName, "Unknown column"};
            if (contains(msg, "syntax error") || contains(msg, "incomplete input") ||
                contains(msg, "unrecognized token") || contains(msg, "wrong number of arguments"))
                return {kSyntaxError, "Syntax error in query expression"};
            if (contains(msg, "already exists")) return {kTableExists, "The object already exists"};
            if (contains(msg, "duplicate column"))
                return {kFieldExists, "A field is defined twice"};
            break;
        default:
            break;
    }
    return {kEngineFailure, "Database engine error"};
}

}  // namespace

DbError engineError(sqlite3* db, int rc, std::string_view query,
                    std::chrono::milliseconds busyWait) {
    // With no connection handle there is no message from the last call, so the generic text for
    // the code is used instead.
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const Mapped m = mapError(rc, msg);
    std::string text = fmt::format("{}: {}", m.what, msg);
    // For example, a busy result after 5000 ms of busy wait reads "The row is locked by another
    // user: database is locked (waited 5000 ms)", followed by the query when one is given.
    if (m.number == kRowLocked) text += fmt::format(" (waited {} ms)", busyWait.count());
    if (!query.empty()) text += fmt::format(" in '{}'", query);
    return DbError(m.number, std::move(text));
}

}  // namespace dbaccess
