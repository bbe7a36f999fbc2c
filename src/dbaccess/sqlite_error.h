#pragma once

#include <sqlite3.h>

#include <chrono>
#include <string_view>

#include "dbaccess/error.h"

namespace dbaccess {

// The DbError for a failed engine call: the old engine's number for the SQLite result code (and,
// for plain SQL errors, for the message: no such table, no such column, syntax), with the
// engine's message and the caller's query in the description.
DbError engineError(sqlite3* db, int rc, std::string_view query,
                    std::chrono::milliseconds busyWait);

}  // namespace dbaccess
