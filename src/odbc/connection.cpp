/*
 * Owns one ODBC connection handle: it is allocated from the environment, connected without
 * prompting, and disconnected and freed on destruction, with open_ recording whether a disconnect
 * is still due.
 */
#include "odbc/connection.h"

#include <sqlext.h>

#include <vector>

#include "odbc/diagnostics.h"

namespace odbc {

Connection::Connection(const Environment& environment, const std::string& connectionString) {
    Check(SQLAllocHandle(SQL_HANDLE_DBC, environment.handle(), &handle_), SQL_HANDLE_ENV,
          environment.handle(), "SQLAllocHandle(DBC)");
    // SQLDriverConnect takes non-const SQLCHAR text, so the string is copied and NUL-terminated.
    std::vector<SQLCHAR> text(connectionString.begin(), connectionString.end());
    text.push_back(0);
    SQLRETURN ret = SQLDriverConnect(handle_, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr,
                                     SQL_DRIVER_NOPROMPT);
    try {
        Check(ret, SQL_HANDLE_DBC, handle_, "SQLDriverConnect");
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the handle must be freed here.
        SQLFreeHandle(SQL_HANDLE_DBC, handle_);
        throw;
    }
    open_ = true;
}

Connection::~Connection() {
    close();
    SQLFreeHandle(SQL_HANDLE_DBC, handle_);
}

void Connection::close() noexcept {
    if (open_) SQLDisconnect(handle_);
    open_ = false;
}

}  // namespace odbc
