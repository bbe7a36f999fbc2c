/*
 * Wraps one use of a prepared sqlite3_stmt that belongs to a Connection: callers bind parameters,
 * step through rows and read columns. The destructor hands the statement back through the
 * connection's release, together with its cached flag. Binding errors go through the connection's
 * check and step errors through its fail; both name the stored query text, so setQuery changes
 * what later errors show.
 */
#include "dbaccess/statement.h"

#include <utility>

#include "dbaccess/connection.h"

namespace dbaccess {

Statement::Statement(Connection& conn, sqlite3_stmt* stmt, bool cached, std::string query)
    : conn_(&conn), stmt_(stmt), cached_(cached), query_(std::move(query)) {}

// The moved-from object keeps conn_ but gets a null stmt_, so its destructor releases nothing and
// the statement is released only once.
Statement::Statement(Statement&& other) noexcept
    : conn_(other.conn_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      cached_(other.cached_),
      query_(std::move(other.query_)) {}

Statement::~Statement() {
    if (stmt_) conn_->release(stmt_, cached_);
}

void Statement::bind(int index, const Value& v) {
    bindValue(index, v, true);
}

void Statement::bindRef(int index, const Value& v) {
    bindValue(index, v, false);
}

void Statement::bindValue(int index, const Value& v, bool copyText) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case ValueType::Null:
            rc = sqlite3_bind_null(stmt_, index);
            break;
        case ValueType::Boolean:
            // Booleans are stored as 1/0, not as the -1 that Value::toInt64 gives for True.
            rc = sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
            break;
        case ValueType::Integer:
            rc = sqlite3_bind_int64(stmt_, index, v.toInt64());
            break;
        case ValueType::Double:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case ValueType::Text:
            // This is bindRef's path. SQLITE_STATIC keeps only a pointer into v's string, so the
            // Value must stay alive and unchanged until the statement is reset or rebound.
            if (!copyText) {
                const std::string& s = v.text();
                rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()),
                                       SQLITE_STATIC);
                break;
            }
            [[fallthrough]];
        // Dates, and texts bound with copying, go through toString (ISO text for a date).
        // SQLITE_TRANSIENT makes SQLite copy the local string before it is destroyed at the end of
        // this case.
        case ValueType::Date: {
            std::string s = v.toString();
            rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
    }
    conn_->check(rc, query_);
}

// Each value takes the next index: three values from first = 1 bind 1, 2 and 3 and return 4, ready
// for a following bindAll.
int Statement::bindAll(const std::vector<Value>& values, int first) {
    for (const Value& v : values)
        bind(first++, v);
    return first;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement must be reset before the connection reports the error as the step's own.
    sqlite3_reset(stmt_);
    conn_->fail(rc, query_);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // sqlite3_clear_bindings sets every parameter back to NULL; sqlite3_reset alone would keep the
    // old bound values.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::columnName(int i) const {
    const char* name = sqlite3_column_name(stmt_, i);
    return name ? name : "";
}

std::string Statement::columnDeclaredType(int i) const {
    const char* type = sqlite3_column_decltype(stmt_, i);
    return type ? type : "";
}

Value Statement::column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL:
            return Value();
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt_, i));
        default: {
            // Blobs and texts both read as text. The size comes from sqlite3_column_bytes, called
            // after the text call, so embedded zero bytes are kept rather than cut at the first
            // one.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            const int size = sqlite3_column_bytes(stmt_, i);
            return Value(std::string(text ? text : "", static_cast<size_t>(size)));
        }
    }
}

std::int64_t Statement::columnInt64(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

}  // namespace dbaccess
