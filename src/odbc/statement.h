#pragma once

#include <sql.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "odbc/connection.h"

namespace odbc {

// One statement on an open connection: run a text, then walk its rows forward. Values are read
// as text, which every driver can give for every column type.
class Statement {
  public:
    explicit Statement(const Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs `sql` as given (no translation). A previous result is closed first. Throws odbc::Error.
    void execute(std::string_view sql);

    // Moves to the next row of the result; false once there is none. Throws odbc::Error.
    bool fetch();

    // The names of the result's columns, in order.
    std::vector<std::string> columnNames() const;
    // The 1-based number of column `name` (letter case ignored), or 0 when there is none.
    int columnNumber(std::string_view name) const;

    // The value of column `number` (1-based) of the current row as text, or nothing for Null.
    // REQUIRES: fetch() returned true.
    std::optional<std::string> text(int number) const;

    SQLHSTMT handle() const noexcept { return handle_; }

  private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

}  // namespace odbc
