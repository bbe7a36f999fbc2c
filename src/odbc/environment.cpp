/*
 * Allocates the ODBC environment handle and sets ODBC 3 behaviour on it; connections are then
 * allocated from this handle.
 */
#include "odbc/environment.h"

#include <sqlext.h>

#include "odbc/diagnostics.h"

namespace odbc {

Environment::Environment() {
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle_), SQL_HANDLE_ENV, handle_,
          "SQLAllocHandle(ENV)");
    SQLRETURN ret = SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION,
                                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // Diagnostics are read before the handle is freed, because a freed handle can no longer be
    // queried. The error then carries no SQLSTATE.
    if (!SQL_SUCCEEDED(ret)) {
        std::string details = Diagnostics(SQL_HANDLE_ENV, handle_);
        SQLFreeHandle(SQL_HANDLE_ENV, handle_);
        throw Error("SQLSetEnvAttr(ODBC_VERSION) failed: " + details, {});
    }
}

Environment::~Environment() {
    SQLFreeHandle(SQL_HANDLE_ENV, handle_);
}

}  // namespace odbc
