/*
 * Wraps one prepared ODBC statement handle. The constructor allocates it and prepares the SQL,
 * throwing with the driver's diagnostics when that fails. execute binds each Value by its type,
 * runs the statement and describes the result columns on the first run; fetch steps through the
 * rows, and column reads a value by its described type into a Value. The query text only labels
 * errors. Calls must come in order: execute first, then fetch, with column only after fetch has
 * returned true.
 */
#include "dbaccess/odbc_statement.h"

#include <sqlext.h>

#include <fmt/format.h>

#include "dbaccess/odbc_error.h"

namespace dbaccess {
namespace {

// These groups decide the C type that column() reads with; DECIMAL and NUMERIC are read as double.
bool isInteger(SQLSMALLINT type) {
    return type == SQL_BIT || type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER ||
           type == SQL_BIGINT;
}

bool isReal(SQLSMALLINT type) {
    return type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_DECIMAL ||
           type == SQL_NUMERIC;
}

bool isDate(SQLSMALLINT type) {
    return type == SQL_TYPE_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_TIMESTAMP ||
           type == SQL_DATE;
}

}  // namespace

OdbcStatement::OdbcStatement(SQLHDBC connection, std::string sql, std::string query)
    : query_(std::move(query)) {
    odbcCheck(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_), SQL_HANDLE_DBC, connection,
              query_);
    // The text is copied into a buffer ending in a zero byte because SQLPrepare takes a non-const
    // SQLCHAR pointer.
    std::vector<SQLCHAR> text(sql.begin(), sql.end());
    text.push_back(0);
    const SQLRETURN ret = SQLPrepare(handle_, text.data(), SQL_NTS);
    if (!SQL_SUCCEEDED(ret)) {
        // The error is built from the statement's diagnostics before the handle is freed, since
        // they go with the handle.
        DbError err = odbcError(SQL_HANDLE_STMT, handle_, query_);
        SQLFreeHandle(SQL_HANDLE_STMT, handle_);
        throw err;
    }
}

OdbcStatement::~OdbcStatement() {
    SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void OdbcStatement::bind(std::size_t index, const Value& v) {
    // The bound pointers point into this Param, so params_ must not reallocate between binding and
    // executing; execute resizes it once, before any bind.
    Param& p = params_[index];
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLPOINTER data = nullptr;
    SQLULEN size = 0;
    switch (v.type()) {
        case ValueType::Null:
            // A null is bound as VARCHAR with a null data pointer, a column size of 1 and the
            // SQL_NULL_DATA indicator.
            p.indicator = SQL_NULL_DATA;
            size = 1;
            break;
        case ValueType::Boolean:
        case ValueType::Integer:
            // A Boolean is sent as the BIGINT 1 or 0.
            p.integer = v.type() == ValueType::Boolean ? (v.toBool() ? 1 : 0) : v.toInt64();
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            data = &p.integer;
            p.indicator = 0;
            break;
        case ValueType::Double:
            p.real = v.toDouble();
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            data = &p.real;
            p.indicator = 0;
            break;
        case ValueType::Text:
        case ValueType::Date:
            p.text = v.toString();
            data = p.text.data();
            // The column size is at least 1 even for an empty text, while the indicator gives its
            // real length, 0. A date is sent as the text that toString gives.
            size = std::max<SQLULEN>(1, p.text.size());
            p.indicator = static_cast<SQLLEN>(p.text.size());
            break;
    }
    // ODBC parameter numbers start at 1.
    odbcCheck(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT,
                               cType, sqlType, size, 0, data, 0, &p.indicator),
              SQL_HANDLE_STMT, handle_, query_);
}

void OdbcStatement::execute(const std::vector<Value>& values) {
    // Closing any open cursor first lets a statement left in the middle of a fetch run again.
    closeCursor();
    params_.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(i, values[i]);
    odbcCheck(SQLExecute(handle_), SQL_HANDLE_STMT, handle_, query_);
    // Columns are described once, on the first execute, and that list is used for every later run
    // of the same SQL.
    if (!described_) describe();
}

void OdbcStatement::describe() {
    SQLSMALLINT count = 0;
    odbcCheck(SQLNumResultCols(handle_, &count), SQL_HANDLE_STMT, handle_, query_);
    columns_.clear();
    for (SQLSMALLINT n = 1; n <= count; ++n) {
        // A column name longer than 255 bytes is cut short.
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        odbcCheck(SQLDescribeCol(handle_, static_cast<SQLUSMALLINT>(n), name, sizeof name,
                                 &nameLength, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, handle_, query_);
        columns_.push_back({reinterpret_cast<const char*>(name), type});
    }
    described_ = true;
}

bool OdbcStatement::fetch() {
    const SQLRETURN ret = SQLFetch(handle_);
    // The end of the rows closes the cursor, so the next execute finds none open.
    if (ret == SQL_NO_DATA) {
        closeCursor();
        return false;
    }
    odbcCheck(ret, SQL_HANDLE_STMT, handle_, query_);
    return true;
}

void OdbcStatement::closeCursor() noexcept {
    SQLFreeStmt(handle_, SQL_CLOSE);
}

long OdbcStatement::rowCount() const {
    SQLLEN rows = 0;
    // Gives the count of rows that the last execute touched.
    odbcCheck(SQLRowCount(handle_, &rows), SQL_HANDLE_STMT, handle_, query_);
    return static_cast<long>(rows);
}

std::pair<std::string, std::string> OdbcStatement::baseColumn(int i) const {
    auto attribute = [&](SQLUSMALLINT which) {
        SQLCHAR text[256] = {};
        SQLSMALLINT length = 0;
        // A driver that cannot give the attribute yields an empty string instead of an error.
        if (!SQL_SUCCEEDED(SQLColAttribute(handle_, static_cast<SQLUSMALLINT>(i + 1), which, text,
                                           sizeof text, &length, nullptr)))
            return std::string();
        return std::string(reinterpret_cast<const char*>(text));
    };
    return {attribute(SQL_DESC_BASE_TABLE_NAME), attribute(SQL_DESC_BASE_COLUMN_NAME)};
}

Value OdbcStatement::column(int i) const {
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    const SQLSMALLINT type = columns_[static_cast<size_t>(i)].type;
    SQLLEN indicator = 0;
    if (isInteger(type)) {
        std::int64_t n = 0;
        odbcCheck(SQLGetData(handle_, number, SQL_C_SBIGINT, &n, 0, &indicator), SQL_HANDLE_STMT,
                  handle_, query_);
        // A null column gives an empty Value; the same holds for the real and date reads below.
        return indicator == SQL_NULL_DATA ? Value() : Value(n);
    }
    if (isReal(type)) {
        double d = 0;
        odbcCheck(SQLGetData(handle_, number, SQL_C_DOUBLE, &d, 0, &indicator), SQL_HANDLE_STMT,
                  handle_, query_);
        return indicator == SQL_NULL_DATA ? Value() : Value(d);
    }
    if (isDate(type)) {
        SQL_TIMESTAMP_STRUCT ts{};
        odbcCheck(SQLGetData(handle_, number, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
                  SQL_HANDLE_STMT, handle_, query_);
        if (indicator == SQL_NULL_DATA) return Value();
        // Gives the text YYYY-MM-DD hh:mm:ss; fractions of a second are dropped.
        return Value(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", ts.year, ts.month, ts.day,
                                 ts.hour, ts.minute, ts.second));
    }
    // A 10000-byte text comes in three pieces: indicator 10000 appends 4095, indicator 5905
    // appends 4095, and indicator 1810 with SQL_SUCCESS appends 1810, 10000 bytes in all.
    std::string text;
    char chunk[4096];
    for (;;) {
        const SQLRETURN ret =
            SQLGetData(handle_, number, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
        // SQL_NO_DATA comes when nothing is left to read for this column.
        if (ret == SQL_NO_DATA) break;
        odbcCheck(ret, SQL_HANDLE_STMT, handle_, query_);
        if (indicator == SQL_NULL_DATA) return Value();
        // A long value comes in pieces, each but the last filling the buffer but its terminator.
        const bool whole =
            indicator != SQL_NO_TOTAL && indicator < static_cast<SQLLEN>(sizeof chunk);
        text.append(chunk, whole ? static_cast<std::size_t>(indicator) : sizeof chunk - 1);
        if (ret == SQL_SUCCESS) break;
    }
    return Value(std::move(text));
}

}  // namespace dbaccess
