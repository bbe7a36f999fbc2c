#pragma once

#include <sql.h>

namespace odbc {

// The driver manager's environment for ODBC 3 behaviour. Connections are made from it and must
// not outlive it. Not copyable; one per program is enough.
class Environment {
  public:
    // Throws odbc::Error when the driver manager cannot give one.
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    SQLHENV handle() const noexcept { return handle_; }

  private:
    SQLHENV handle_ = SQL_NULL_HENV;
};

}  // namespace odbc
