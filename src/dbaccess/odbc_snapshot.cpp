/*
 * Builds the read-only server recordset. The constructor runs the translated query once and keeps
 * every row's values in memory. Each column is typed first from the driver's SQL type and then,
 * when the driver names the table and column it comes from, from the catalogue. Moves only change
 * the cursor, and valueAt converts the held value by the field's kind. find runs the query again
 * with the criteria added and matches the rows it returns against the held rows.
 */
#include "dbaccess/odbc_snapshot.h"

#include <sqlext.h>

#include <algorithm>

#include <fmt/format.h>

#include "dbaccess/field_value.h"

namespace dbaccess {
namespace {

// SQL_BIT gives Boolean and DECIMAL or NUMERIC give Currency; types not listed, such as character
// and binary types, become Memo.
FieldType kindOfSqlType(SQLSMALLINT type) {
    switch (type) {
        case SQL_BIT:
            return FieldType::Boolean;
        case SQL_TINYINT:
        case SQL_SMALLINT:
            return FieldType::Integer;
        case SQL_INTEGER:
        case SQL_BIGINT:
            return FieldType::Long;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return FieldType::Currency;
        case SQL_REAL:
            return FieldType::Single;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return FieldType::Double;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            return FieldType::Date;
        default:
            return FieldType::Memo;
    }
}

}  // namespace

OdbcSnapshot::OdbcSnapshot(std::shared_ptr<OdbcSession> session, std::string query,
                           const dialect::Translated& sql)
    : OdbcRecordsetBase(std::move(session), std::move(query)), sql_(sql) {
    // The statement stays prepared in the session under its SQL text and runs here with the
    // query's own parameters.
    OdbcStatement& st = session_->cached(sql_.sql, query_);
    st.execute(sql_.params);
    const int n = st.columnCount();
    std::vector<std::pair<std::string, std::string>> bases;
    for (int i = 0; i < n; ++i) {
        // The size stays 0 unless fromCatalog finds the column.
        fields_.push_back(FieldDef{st.columnName(i), kindOfSqlType(st.columnType(i)), 0});
        // Both names are empty when the driver does not give them, and fromCatalog then leaves the
        // field as it is.
        bases.push_back(st.baseColumn(i));
    }
    // Every row is fetched now; fetch closes the cursor at the end, so the cached statement can
    // run again.
    while (st.fetch()) {
        std::vector<Value> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[static_cast<size_t>(i)] = st.column(i);
        stored_.push_back(std::move(row));
    }
    // Only now, with the result read: the catalogue runs statements of its own.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fromCatalog(fields_[i], bases[i].first, bases[i].second);
    indexFields(fields_, fmt::format("'{}'", query_));
    // The slot count is fixed, because rows are never added to stored_.
    cursor_.reset(static_cast<long>(stored_.size()));
}

void OdbcSnapshot::fromCatalog(FieldDef& field, const std::string& table,
                               const std::string& column) {
    // The table's column is the one thing that tells a Boolean from a small integer.
    if (table.empty() || column.empty()) return;
    if (const OdbcSession::TableInfo* t = session_->table(table)) {
        for (const FieldDef& f : t->fields) {
            // The first column of that name wins. With no such column, or no such table, the field
            // keeps the kind taken from the driver.
            if (f.name != column) continue;
            field.type = f.type;
            field.size = f.size;
            return;
        }
    }
}

Value OdbcSnapshot::valueAt(std::size_t index) const {
    // Checked before stored_ is indexed by the cursor position.
    if (cursor_.eof() || cursor_.bof()) throw DbError(kNoCurrentRecord, "No current record");
    return fromStored(fields_[index], stored_[static_cast<size_t>(cursor_.pos())][index]);
}

void OdbcSnapshot::storeAt(std::size_t, std::string_view, Value) {
    // Every write is refused with kReadOnly.
    readOnly();
}

void OdbcSnapshot::readOnly() const {
    throw DbError(kReadOnly,
                  fmt::format("Cannot update: the recordset is read-only ('{}')", query_));
}

void OdbcSnapshot::moveToLastModified() {
    // enter runs first, so a closed recordset gives kClosed rather than this error.
    auto e = enter();
    throw DbError(kNoCurrentRecord, "No current record: nothing was added or changed");
}

long OdbcSnapshot::find(std::string_view criteria, long after) {
    // From before the first row, findNext searches from slot 0, as findFirst does.
    if (after >= 0 && cursor_.bof()) after = -1;
    const dialect::Translated c = dialect::translateCriteria(criteria, session_->engine());
    // The query's parameters come first and the criteria's after them, in the order their
    // placeholders appear in the wrapped SQL.
    std::vector<Value> params = sql_.params;
    params.insert(params.end(), c.params.begin(), c.params.end());
    // Each criteria text gets its own cached statement; the caller's query with the criteria added
    // is the text given with errors.
    OdbcStatement& st =
        session_->cached(fmt::format("select * from ({}) found where {}", sql_.sql, c.sql),
                         fmt::format("{} -- FindFirst {}", query_, criteria));
    st.execute(params);
    std::vector<std::vector<Value>> matching;
    while (st.fetch()) {
        std::vector<Value> row(fields_.size());
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = st.column(static_cast<int>(i));
        matching.push_back(std::move(row));
    }
    // A held row matches when it equals a returned row in every column, so duplicate rows all
    // match. With after = 2 the search starts at slot 3; a held row whose stored values differ
    // from the server's current ones finds no equal.
    for (long slot = after + 1; slot < cursor_.size(); ++slot) {
        if (std::find(matching.begin(), matching.end(), stored_[static_cast<size_t>(slot)]) !=
            matching.end())
            return slot;
    }
    return -1;
}

}  // namespace dbaccess
