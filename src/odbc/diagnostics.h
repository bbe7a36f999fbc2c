#pragma once

#include <sql.h>

#include <string>
#include <string_view>

#include "support/runtime_error.h"

namespace odbc {

// The number every failure of this layer carries: the old data-access layer's "ODBC call failed".
inline constexpr int kErrOdbcCallFailed = 3146;

// A call into the driver manager that did not succeed. The description names the call and holds
// every diagnostic record of the handle ("[SQLSTATE] message", joined with "; "); sqlState() is
// the state of the first record ("" when the driver gave none).
class Error : public support::RuntimeError {
  public:
    Error(std::string description, std::string sqlState)
        : RuntimeError(kErrOdbcCallFailed, std::move(description)),
          sqlState_(std::move(sqlState)) {}

    const std::string& sqlState() const noexcept { return sqlState_; }

  private:
    std::string sqlState_;
};

// Every diagnostic record of `handle` (of kind `handleType`) as one text; "" when it has none.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// Throws Error for `call` unless `ret` is SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
void Check(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view call);

}  // namespace odbc
