#pragma once

#include <sql.h>

#include <string>

#include "odbc/environment.h"

namespace odbc {

// One connection to a data source, opened from a full connection string
// ("DRIVER={...}; SERVER=...; ..."). Closed and freed on destruction; statements made from it
// must be gone by then.
class Connection {
  public:
    // Connects without prompting. Throws odbc::Error (with the driver's diagnostics) when the
    // driver is unknown, the server does not answer or refuses the login.
    Connection(const Environment& environment, const std::string& connectionString);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const noexcept { return open_; }
    // Disconnects; the handle stays for diagnostics. Never throws; closing twice is harmless.
    void close() noexcept;

    SQLHDBC handle() const noexcept { return handle_; }

  private:
    SQLHDBC handle_ = SQL_NULL_HDBC;
    bool open_ = false;
};

}  // namespace odbc
