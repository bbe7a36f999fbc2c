#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dbaccess/value.h"

namespace dbaccess {

class Connection;

// One use of a prepared statement: binds, steps, reads columns, and resets the statement when
// it goes (cached statements return to the connection's cache). Every engine call goes through
// the connection's check, which names `query` in the error.
class Statement {
  public:
    Statement(Connection& conn, sqlite3_stmt* stmt, bool cached, std::string query);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Binds `v` to parameter `index` (1-based).
    void bind(int index, const Value& v);
    // Binds `values` to the parameters from `first` on; returns the next index.
    int bindAll(const std::vector<Value>& values, int first = 1);
    // Binds `v` without copying its text. REQUIRES: `v` outlives the steps of this binding.
    void bindRef(int index, const Value& v);
    // True when a row is ready; false when done.
    bool step();
    // Steps to the end; for statements that return no rows.
    void run();
    // Back to before the first step, bindings cleared.
    void reset();

    int columnCount() const;
    std::string columnName(int i) const;
    std::string columnDeclaredType(int i) const;  // "" for an expression
    // The stored value: Null, Integer, Double or Text (a blob reads as text).
    Value column(int i) const;
    std::int64_t columnInt64(int i) const;

    const std::string& query() const { return query_; }
    // The query named in errors from now on (a kept statement reused for another find).
    void setQuery(std::string query) { query_ = std::move(query); }

  private:
    void bindValue(int index, const Value& v, bool copyText);

    Connection* conn_;
    sqlite3_stmt* stmt_;
    bool cached_;
    std::string query_;
};

// Resets a statement kept for reuse when the scope of its use ends, so that no read stays open
// between calls (an open read would hold an old snapshot and keep the checkpoint waiting).
class ResetOnExit {
  public:
    explicit ResetOnExit(Statement& st) : st_(st) {}
    ~ResetOnExit() { st_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    Statement& st_;
};

}  // namespace dbaccess
