#pragma once

#include <sql.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dbaccess/value.h"

namespace dbaccess {

// One prepared statement of the server engine: bind the values of a run, execute, fetch rows,
// read columns as values. Prepared once and run many times (the keysets and the execute cache
// keep them). Every failure is the DbError odbcError gives, naming `query`.
class OdbcStatement {
  public:
    OdbcStatement(SQLHDBC connection, std::string sql, std::string query);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // Binds `values` to the parameters in order and runs the statement; a previous result is
    // closed first. Dates and Booleans go as the stored forms (ISO text, 0/1).
    void execute(const std::vector<Value>& values = {});
    // The next row of the result; false once there is none (the result is then closed).
    bool fetch();
    // Closes the result, so the connection may run other statements. Harmless without one.
    void closeCursor() noexcept;
    // The rows the last execute changed.
    long rowCount() const;

    int columnCount() const { return static_cast<int>(columns_.size()); }
    const std::string& columnName(int i) const { return columns_[static_cast<size_t>(i)].name; }
    // The ODBC SQL type of column `i` (SQL_INTEGER, SQL_VARCHAR, ...).
    SQLSMALLINT columnType(int i) const { return columns_[static_cast<size_t>(i)].type; }
    // The table and column a result column comes from, as the driver tells them ("" when it
    // does not, as for an expression).
    std::pair<std::string, std::string> baseColumn(int i) const;
    // The stored value of column `i` (0-based) of the current row: Null, Integer, Double or
    // Text (dates as ISO text, as the SQLite engine stores them).
    Value column(int i) const;

    const std::string& query() const { return query_; }

  private:
    struct Column {
        std::string name;
        SQLSMALLINT type = 0;
    };
    struct Param {
        std::int64_t integer = 0;
        double real = 0;
        std::string text;
        SQLLEN indicator = 0;
    };
    void describe();
    void bind(std::size_t index, const Value& v);

    SQLHSTMT handle_ = SQL_NULL_HSTMT;
    std::string query_;
    std::vector<Column> columns_;
    std::vector<Param> params_;  // kept for the length of a run: the driver reads them then
    bool described_ = false;
};

}  // namespace dbaccess
