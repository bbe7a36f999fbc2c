/*
 * Implements the read-only recordset: the constructor runs the query once and holds every row in
 * memory, each value passed through fromStored with its column's field. A Cursor over those rows
 * handles moves, counts and positions, and held() serves every read of a current row from memory.
 * FindFirst and FindNext bind one held row at a time into a one-row select whose columns carry the
 * field names, so the engine evaluates the translated criteria. Every writing call enters first
 * and then gives kReadOnly, so a closed recordset reports kClosed instead.
 */
#include "dbaccess/snapshot_recordset.h"

#include <fmt/format.h>

#include "dbaccess/field_value.h"

namespace dbaccess {
SnapshotRecordset::SnapshotRecordset(std::shared_ptr<Connection> conn, std::string query,
                                     const dialect::Translated& sql)
    : RecordsetBase(std::move(conn), std::move(query)) {
    Statement st = conn_->prepare(sql.sql, query_);
    // The translated parameters are bound before the columns are described and the rows stepped.
    st.bindAll(sql.params);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        fields_.push_back(fieldFromDeclared(st.columnName(i), st.columnDeclaredType(i)));
    // The owner is the query text in quotes, so kItemNotFound messages name the query.
    indexFields(fields_, fmt::format("'{}'", query_));
    while (st.step()) {
        std::vector<Value> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[static_cast<size_t>(i)] = fromStored(fields_[static_cast<size_t>(i)], st.column(i));
        rows_.push_back(std::move(row));
    }
    // The cursor covers exactly the rows read; an empty result gives a count of 0.
    cursor_.reset(static_cast<long>(rows_.size()));
}

bool SnapshotRecordset::eof() const {
    auto e = enter();
    return cursor_.eof();
}

bool SnapshotRecordset::bof() const {
    auto e = enter();
    return cursor_.bof();
}

void SnapshotRecordset::moveFirst() {
    auto e = enter();
    // live() of 0 means the recordset is empty, so there is no row to move to.
    if (cursor_.live() == 0)
        throw DbError(kNoCurrentRecord, "No current record: the recordset is empty");
    cursor_.first();
}

void SnapshotRecordset::moveLast() {
    auto e = enter();
    if (cursor_.live() == 0)
        throw DbError(kNoCurrentRecord, "No current record: the recordset is empty");
    cursor_.last();
}

void SnapshotRecordset::moveNext() {
    auto e = enter();
    if (cursor_.eof())
        throw DbError(kNoCurrentRecord, "No current record: MoveNext at end of file");
    cursor_.next();
}

void SnapshotRecordset::movePrevious() {
    auto e = enter();
    if (cursor_.bof())
        throw DbError(kNoCurrentRecord, "No current record: MovePrevious at beginning of file");
    cursor_.prev();
}

void SnapshotRecordset::move(long n) {
    auto e = enter();
    // An empty recordset fails for any n, zero included; on a non-empty one, n=3 at EOF throws,
    // while n=-2 at EOF goes to the cursor.
    if ((n > 0 && cursor_.eof()) || (n < 0 && cursor_.bof()) || cursor_.live() == 0)
        throw DbError(kNoCurrentRecord, fmt::format("No current record: Move {}", n));
    cursor_.move(n);
}

long SnapshotRecordset::recordCount() const {
    auto e = enter();
    return cursor_.live();
}

long SnapshotRecordset::absolutePosition() const {
    auto e = enter();
    return cursor_.rank();
}

const Value* SnapshotRecordset::held(size_t index) const {
    // nullptr sends get/getAt on to valueAt, which gives kNoCurrentRecord.
    if (cursor_.eof() || cursor_.bof()) return nullptr;
    return &rows_[static_cast<size_t>(cursor_.pos())][index];
}

Value SnapshotRecordset::valueAt(size_t index) const {
    if (cursor_.eof() || cursor_.bof())
        throw DbError(kNoCurrentRecord, fmt::format("No current record in '{}'", query_));
    return rows_[static_cast<size_t>(cursor_.pos())][index];
}

long SnapshotRecordset::find(std::string_view criteria, long after) {
    const dialect::Translated c = dialect::translateCriteria(criteria);
    // The held row becomes a one-row table named like the recordset's fields.
    std::string columns;
    for (const FieldDef& f : fields_)
        columns += (columns.empty() ? "? as " : ", ? as ") + dialect::quoteName(f.name);
    // The select yields a row only when the criteria hold for the bound values.
    const std::string sql = fmt::format("select 1 from (select {}) where {}", columns, c.sql);
    Statement st = conn_->prepare(sql, fmt::format("{} -- FindFirst {}", query_, criteria));
    // Searches the slots after `after` (-1 starts at slot 0) and gives -1 when none matches.
    for (long slot = after + 1; slot < static_cast<long>(rows_.size()); ++slot) {
        // Bound as held: Booleans go in as 1/0 and dates as ISO text, as they are stored.
        st.bindAll(c.params, st.bindAll(rows_[static_cast<size_t>(slot)]));
        const bool match = st.step();
        // Reset before the next row or the return, so the statement can be bound again.
        st.reset();
        if (match) return slot;
    }
    return -1;
}

void SnapshotRecordset::findFirst(std::string_view criteria) {
    auto e = enter();
    const long slot = find(criteria, -1);
    noMatch_ = slot < 0;
    if (!noMatch_) cursor_.setPos(slot);
}

void SnapshotRecordset::findNext(std::string_view criteria) {
    auto e = enter();
    // From BOF the search starts at the first row.
    const long slot = find(criteria, cursor_.bof() ? -1 : cursor_.pos());
    noMatch_ = slot < 0;
    if (!noMatch_) cursor_.setPos(slot);
}

void SnapshotRecordset::readOnly() const {
    throw DbError(kReadOnly, fmt::format("Cannot update: the recordset is read-only (only a "
                                         "'select * from' one table can be updated): '{}'",
                                         query_));
}

// Read-only before any field lookup: an unknown name gives kReadOnly too.
void SnapshotRecordset::set(std::string_view, const Value&) {
    // Entered first, so a closed recordset gives kClosed rather than kReadOnly.
    auto e = enter();
    readOnly();
}

void SnapshotRecordset::setAt(size_t, const Value&) {
    auto e = enter();
    readOnly();
}

// Reached through the base's moving setAt, which is not overridden here; that path ends in
// kReadOnly too.
void SnapshotRecordset::storeAt(size_t, std::string_view, Value) {
    readOnly();
}

void SnapshotRecordset::addNew() {
    auto e = enter();
    readOnly();
}

void SnapshotRecordset::edit() {
    auto e = enter();
    readOnly();
}

void SnapshotRecordset::update() {
    auto e = enter();
    readOnly();
}

void SnapshotRecordset::cancelUpdate() {
    auto e = enter();
    // Nothing can ever be pending here, so this always fails.
    throw DbError(kUpdateWithoutEdit,
                  fmt::format("CancelUpdate without AddNew or Edit in '{}'", query_));
}

void SnapshotRecordset::remove() {
    auto e = enter();
    readOnly();
}

void SnapshotRecordset::moveToLastModified() {
    auto e = enter();
    // Nothing can be added or changed here, so there is never a row to go to.
    throw DbError(kNoCurrentRecord, "No current record: nothing was added or changed");
}

}  // namespace dbaccess
