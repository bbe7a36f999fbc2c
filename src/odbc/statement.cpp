/*
 * Owns one statement handle on a connection. execute runs SQL directly, fetch steps through the
 * result rows, and columnNames and columnNumber look up result columns. text reads one column of
 * the current row as text, piece by piece.
 */
#include "odbc/statement.h"

#include <sqlext.h>

#include "odbc/diagnostics.h"
#include "support/text.h"

namespace odbc {

Statement::Statement(const Connection& connection) {
    Check(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &handle_), SQL_HANDLE_DBC,
          connection.handle(), "SQLAllocHandle(STMT)");
}

Statement::~Statement() {
    SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void Statement::execute(std::string_view sql) {
    // Closes any cursor left open by a previous execute so that the same handle can run new SQL.
    SQLFreeStmt(handle_, SQL_CLOSE);
    std::vector<SQLCHAR> text(sql.begin(), sql.end());
    text.push_back(0);
    Check(SQLExecDirect(handle_, text.data(), SQL_NTS), SQL_HANDLE_STMT, handle_, "SQLExecDirect");
}

bool Statement::fetch() {
    SQLRETURN ret = SQLFetch(handle_);
    // The end of the rows returns false instead of throwing.
    if (ret == SQL_NO_DATA) return false;
    Check(ret, SQL_HANDLE_STMT, handle_, "SQLFetch");
    return true;
}

std::vector<std::string> Statement::columnNames() const {
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(handle_, &count), SQL_HANDLE_STMT, handle_, "SQLNumResultCols");
    std::vector<std::string> names;
    for (SQLSMALLINT n = 1; n <= count; ++n) {
        // Column names longer than 255 bytes come back cut.
        SQLCHAR name[256] = {};
        SQLSMALLINT length = 0;
        Check(SQLColAttribute(handle_, static_cast<SQLUSMALLINT>(n), SQL_DESC_NAME, name,
                              sizeof name, &length, nullptr),
              SQL_HANDLE_STMT, handle_, "SQLColAttribute");
        names.emplace_back(reinterpret_cast<const char*>(name));
    }
    return names;
}

// Returns the 1-based column number, matched case-insensitively, or 0 when no column matches. It
// reads every column name again on each call.
int Statement::columnNumber(std::string_view name) const {
    std::vector<std::string> names = columnNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (support::equalsNoCase(names[i], name)) return static_cast<int>(i + 1);
    }
    return 0;
}

std::optional<std::string> Statement::text(int number) const {
    std::string value;
    char chunk[1024];
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN ret = SQLGetData(handle_, static_cast<SQLUSMALLINT>(number), SQL_C_CHAR, chunk,
                                   sizeof chunk, &indicator);
        // SQL_NO_DATA means the previous piece was the last one.
        if (ret == SQL_NO_DATA) break;
        Check(ret, SQL_HANDLE_STMT, handle_, "SQLGetData");
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A long value comes in pieces, each but the last filling the buffer but its terminator.
        bool whole = indicator != SQL_NO_TOTAL && indicator < static_cast<SQLLEN>(sizeof chunk);
        value.append(chunk, whole ? static_cast<std::size_t>(indicator) : sizeof chunk - 1);
        if (ret == SQL_SUCCESS) break;
    }
    return value;
}

}  // namespace odbc
