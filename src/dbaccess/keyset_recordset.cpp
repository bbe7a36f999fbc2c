#include "dbaccess/keyset_recordset.h"

#include <fmt/format.h>

#include "dbaccess/field_value.h"

namespace dbaccess {
namespace {

// Whether a read value of the kind can differ from the stored one (see fromStored).
bool readsConverted(FieldType type) {
    return type == FieldType::Boolean || type == FieldType::Currency || type == FieldType::Single ||
           type == FieldType::Double || type == FieldType::Date;
}

}  // namespace

KeysetRecordset::KeysetRecordset(std::shared_ptr<Connection> conn, std::string query,
                                 const Connection::TableInfo& table, const dialect::Query& q)
    : RecordsetBase(std::move(conn), std::move(query)),
      table_(table.name),
      fields_(table.fields),
      wholeRealsAsIntegers_(table.wholeRealsAsIntegers),
      where_(q.where),
      orderBy_(q.orderBy.empty() ? "rowid" : q.orderBy + ", rowid") {
    indexFields(table.index, fields_.size(), fmt::format("table '{}'", table_));
    for (const FieldDef& f : fields_)
        converted_.push_back(readsConverted(f.type));
    selectRowSql_ = fmt::format("select * from {} where rowid=?", dialect::quoteName(table_));
    selectRangeSql_ =
        fmt::format("select rowid, * from {} where rowid between ? and ? order by rowid",
                    dialect::quoteName(table_));
    deleteSql_ = fmt::format("delete from {} where rowid=?", dialect::quoteName(table_));
    std::string sql = fmt::format("select rowid from {}", dialect::quoteName(table_));
    if (!where_.sql.empty()) sql += " where " + where_.sql;
    sql += " order by " + orderBy_;
    Statement st = conn_->prepare(sql, query_);
    st.bindAll(where_.params);
    while (st.step())
        keys_.push_back(st.columnInt64(0));
    originalCount_ = static_cast<long>(keys_.size());
    cursor_.reset(originalCount_);
}

bool KeysetRecordset::eof() const {
    auto e = enter();
    return cursor_.eof();
}

bool KeysetRecordset::bof() const {
    auto e = enter();
    return cursor_.bof();
}

void KeysetRecordset::positioned() {
    mode_ = EditMode::None;  // a move drops a pending AddNew/Edit, as the old engine did
    rowLoaded_ = false;
}

void KeysetRecordset::moveFirst() {
    auto e = enter();
    if (cursor_.live() == 0)
        throw DbError(kNoCurrentRecord, "No current record: the recordset is empty");
    cursor_.first();
    positioned();
}

void KeysetRecordset::moveLast() {
    auto e = enter();
    if (cursor_.live() == 0)
        throw DbError(kNoCurrentRecord, "No current record: the recordset is empty");
    cursor_.last();
    positioned();
}

void KeysetRecordset::requireMoveFrom(bool forward, std::string_view what) const {
    // With every row deleted the recordset counts as empty, yet a deleted row stays current
    // until the next move, and that move must still reach EOF/BOF.
    if (cursor_.onDead()) return;
    if (forward ? cursor_.eof() : cursor_.bof())
        throw DbError(kNoCurrentRecord, fmt::format("No current record: {}", what));
}

void KeysetRecordset::moveNext() {
    auto e = enter();
    requireMoveFrom(true, "MoveNext at end of file");
    cursor_.next();
    positioned();
}

void KeysetRecordset::movePrevious() {
    auto e = enter();
    requireMoveFrom(false, "MovePrevious at beginning of file");
    cursor_.prev();
    positioned();
}

void KeysetRecordset::move(long n) {
    auto e = enter();
    const std::string what = fmt::format("Move {}", n);
    if (n == 0 && cursor_.live() == 0) requireMoveFrom(true, what);
    if (n != 0) requireMoveFrom(n > 0, what);
    cursor_.move(n);
    positioned();
}

long KeysetRecordset::recordCount() const {
    auto e = enter();
    return cursor_.live();
}

long KeysetRecordset::absolutePosition() const {
    auto e = enter();
    return cursor_.rank();
}

void KeysetRecordset::requireCurrent() const {
    if (cursor_.eof() || cursor_.bof())
        throw DbError(kNoCurrentRecord, fmt::format("No current record in '{}'", query_));
    if (cursor_.dead(cursor_.pos()))
        throw DbError(kRecordDeleted, fmt::format("Record is deleted in '{}'", query_));
}

void KeysetRecordset::fill(const Statement& st, int first, Row& row) const {
    row.values.resize(fields_.size());
    row.stored.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        Value stored = st.column(first + static_cast<int>(i));
        if (converted_[i]) {
            row.stored[i] = stored;
            row.values[i] = fromStored(fields_[i], std::move(stored));
        } else {
            row.values[i] = std::move(stored);
        }
    }
}

bool KeysetRecordset::readRow(long slot, Row& row) const {
    const bool forward = slot == lastRead_ + 1;
    lastRead_ = slot;
    bool found = false;
    if (takeAhead(slot, row, found) || (forward && readAhead(slot) && takeAhead(slot, row, found)))
        return found;
    if (!selectRow_) selectRow_ = keep(selectRowSql_);
    Statement& st = *selectRow_;
    ResetOnExit done(st);
    st.bind(1, Value(keys_[static_cast<size_t>(slot)]));
    if (!st.step()) return false;
    fill(st, 0, row);
    rowMark_ = conn_->mark();
    return true;
}

bool KeysetRecordset::takeAhead(long slot, Row& row, bool& found) const {
    if (aheadFirst_ < 0 || slot < aheadFirst_ ||
        slot >= aheadFirst_ + static_cast<long>(ahead_.size()))
        return false;
    // Rows read ahead are the stored rows only while the lock stayed held with no write since.
    if (!conn_->unchangedSince(aheadMark_)) {
        // Read ahead in vain: a walk that writes elsewhere between its reads reads one by one
        // for a while, so that it does not read its rows many times over.
        if (aheadHandedOut_ * 2 < static_cast<long>(ahead_.size())) aheadWindow_ = -16;
        aheadFirst_ = -1;
        return false;
    }
    const size_t i = static_cast<size_t>(slot - aheadFirst_);
    // A row handed out already was moved out: read it again the ordinary way.
    if (aheadTaken_[i]) return false;
    aheadTaken_[i] = true;
    if (++aheadHandedOut_ == static_cast<long>(ahead_.size()))
        aheadWindow_ = std::min(aheadWindow_ * 2, kMaxAhead);
    found = ahead_[i].has_value();
    if (found) row = std::move(*ahead_[i]);
    rowMark_ = conn_->mark();
    return true;
}

std::int64_t KeysetRecordset::changesIfAhead() const {
    return aheadFirst_ >= 0 && conn_->unchangedSince(aheadMark_)
               ? sqlite3_total_changes64(conn_->handle())
               : -1;
}

void KeysetRecordset::keepAhead(std::int64_t changesBefore, long slot) {
    // Exactly one row changed (no trigger wrote elsewhere), and it is not one still ahead.
    if (changesBefore < 0 || sqlite3_total_changes64(conn_->handle()) != changesBefore + 1) return;
    if (slot >= aheadFirst_ && slot < aheadFirst_ + static_cast<long>(ahead_.size()))
        aheadTaken_[static_cast<size_t>(slot - aheadFirst_)] = true;
    aheadMark_ = conn_->mark();
}

bool KeysetRecordset::readAhead(long slot) const {
    aheadFirst_ = -1;
    // Without the write lock another program may change any row between two reads.
    const Connection::Mark mark = conn_->mark();
    if (!mark.locked) return false;
    if (aheadWindow_ < 4) {
        ++aheadWindow_;  // a few reads one by one before trying again
        return false;
    }
    // The slots from `slot` on whose row identities ascend, few enough and close enough
    // together that one scan of the table by identity reads little besides them.
    const long end = std::min(cursor_.size(), slot + aheadWindow_);
    long last = slot;
    while (last + 1 < end &&
           keys_[static_cast<size_t>(last + 1)] > keys_[static_cast<size_t>(last)])
        ++last;
    const std::int64_t low = keys_[static_cast<size_t>(slot)];
    const std::int64_t high = keys_[static_cast<size_t>(last)];
    const long count = last - slot + 1;
    if (count < 2 || high - low >= 4 * count) return false;
    if (!selectRange_) selectRange_ = keep(selectRangeSql_);
    Statement& st = *selectRange_;
    ResetOnExit done(st);
    st.bind(1, Value(low));
    st.bind(2, Value(high));
    ahead_.assign(static_cast<size_t>(count), std::nullopt);
    aheadTaken_.assign(static_cast<size_t>(count), false);
    aheadHandedOut_ = 0;
    long next = slot;
    while (next <= last && st.step()) {
        const std::int64_t rowid = st.columnInt64(0);
        while (next <= last && keys_[static_cast<size_t>(next)] < rowid)
            ++next;  // no longer stored
        if (next <= last && keys_[static_cast<size_t>(next)] == rowid) {
            fill(st, 1, ahead_[static_cast<size_t>(next - slot)].emplace());
            ++next;
        }
    }
    aheadFirst_ = slot;
    aheadMark_ = mark;
    return true;
}

const Value& KeysetRecordset::storedAt(size_t i) const {
    return converted_[i] ? row_.stored[i] : row_.values[i];
}

const std::vector<Value>& KeysetRecordset::currentRow() const {
    requireCurrent();
    if (!rowLoaded_) {
        rowGone_ = !readRow(cursor_.pos(), row_);
        rowLoaded_ = true;
    }
    if (rowGone_)
        throw DbError(kRecordDeleted,
                      fmt::format("Record is deleted (by another user) in '{}'", query_));
    return row_.values;
}

const Value& KeysetRecordset::notSet(size_t i) const {
    return mode_ == EditMode::Edit && editReadsRow_ ? row_.values[i] : pending_[i];
}

const Value* KeysetRecordset::held(size_t i) const {
    if (mode_ != EditMode::None) return changed_[i] ? nullptr : &notSet(i);
    if (!rowLoaded_ || rowGone_ || cursor_.eof() || cursor_.bof() || cursor_.onDead())
        return nullptr;
    return &row_.values[i];
}

const Value* KeysetRecordset::storedField(size_t i) const {
    if (!isOpen() || i >= fields_.size() || mode_ != EditMode::None) return nullptr;
    if (!rowLoaded_) {
        auto e = enter();
        // Past an end, or on a deleted row, getAt tells why.
        if (cursor_.eof() || cursor_.bof() || cursor_.dead(cursor_.pos())) return nullptr;
        rowGone_ = !readRow(cursor_.pos(), row_);
        rowLoaded_ = true;
    }
    if (rowGone_ || cursor_.eof() || cursor_.bof() || cursor_.onDead()) return nullptr;
    return &storedAt(i);
}

bool KeysetRecordset::setStoredField(size_t i, const Value& stored) {
    if (!isOpen() || i >= fields_.size() || mode_ == EditMode::None) return false;
    pending_[i] = stored;
    changed_[i] = true;
    return true;
}

Value KeysetRecordset::valueAt(size_t i) const {
    // What was set is held as it will be stored; read it back as a read row gives it.
    if (mode_ != EditMode::None)
        return changed_[i] ? fromStored(fields_[i], pending_[i]) : notSet(i);
    return currentRow()[i];
}

void KeysetRecordset::storeAt(size_t i, std::string_view name, Value value) {
    if (mode_ == EditMode::None)
        throw DbError(kUpdateWithoutEdit, fmt::format("Update or CancelUpdate without AddNew or "
                                                      "Edit: setting '{}' in '{}'",
                                                      name, query_));
    pending_[i] = toStored(fields_[i], std::move(value));
    changed_[i] = true;
}

void KeysetRecordset::addNew() {
    auto e = enter();
    pending_.assign(fields_.size(), Value());
    editReadsRow_ = false;
    changed_.assign(fields_.size(), false);
    mode_ = EditMode::AddNew;
}

void KeysetRecordset::edit() {
    auto e = enter();
    mode_ = EditMode::None;
    requireCurrent();
    // The write lock first: the row read next is then the one the update will replace.
    conn_->beginWrite();
    // A row read under this same lock, with no write since, is the stored row: no need to read
    // it again.
    if (!rowLoaded_ || rowGone_ || !conn_->unchangedSince(rowMark_)) {
        Row stored;
        if (!readRow(cursor_.pos(), stored)) {
            rowLoaded_ = rowGone_ = true;
            throw DbError(kRecordDeleted,
                          fmt::format("Record is deleted (by another user) in '{}'", query_));
        }
        const bool changed = rowLoaded_ && !rowGone_ && stored.values != row_.values;
        row_ = std::move(stored);
        rowLoaded_ = true;
        rowGone_ = false;
        if (changed)
            throw DbError(kRowChanged, fmt::format("The row was changed by another user since it "
                                                   "was read; table '{}'",
                                                   table_));
    }
    // Fields not set read from row_, which stays as read until the edit ends: no copy per edit.
    pending_.resize(fields_.size());
    editReadsRow_ = true;
    changed_.assign(fields_.size(), false);
    editGeneration_ = conn_->batchGeneration();
    mode_ = EditMode::Edit;
}

void KeysetRecordset::update() {
    auto e = enter();
    if (mode_ == EditMode::None)
        throw DbError(kUpdateWithoutEdit,
                      fmt::format("Update without AddNew or Edit in '{}'", query_));
    if (mode_ == EditMode::AddNew)
        writeNew();
    else
        writeEdit();
    mode_ = EditMode::None;
}

Statement& KeysetRecordset::insertStatement() {
    // Loops that add rows set the same fields every time.
    if (lastInsert_ && lastInsertFields_ == changed_) return *lastInsert_;
    lastInsertFields_ = changed_;
    if (auto it = inserts_.find(changed_); it != inserts_.end()) return *(lastInsert_ = it->second);
    std::string names, marks;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        names += (names.empty() ? "" : ", ") + dialect::quoteName(fields_[i].name);
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql =
        names.empty() ? fmt::format("insert into {} default values", dialect::quoteName(table_))
                      : fmt::format("insert into {} ({}) values ({})", dialect::quoteName(table_),
                                    names, marks);
    // Bounded: a caller that sets ever other fields must not make it grow without end.
    if (inserts_.size() >= 64) inserts_.clear();
    lastInsert_ = inserts_.emplace(changed_, keep(sql)).first->second;
    return *lastInsert_;
}

void KeysetRecordset::writeNew() {
    conn_->beginWrite();
    const std::int64_t ahead = changesIfAhead();
    Statement& st = insertStatement();
    ResetOnExit done(st);
    int param = 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (changed_[i]) st.bindRef(param++, pending_[i]);
    }
    st.run();
    keepAhead(ahead, -1);
    const std::int64_t rowid = sqlite3_last_insert_rowid(conn_->handle());
    keys_.push_back(rowid);
    cursor_.append();
    lastModified_ = cursor_.size() - 1;
    if (!slots_.empty()) slots_.emplace(rowid, lastModified_);
}

void KeysetRecordset::writeEdit() {
    conn_->beginWrite();
    if (conn_->batchGeneration() != editGeneration_) {
        // The lock was let go since Edit (the batch committed): check the row again.
        Row stored;
        if (!readRow(cursor_.pos(), stored))
            throw DbError(kRecordDeleted,
                          fmt::format("Record is deleted (by another user) in '{}'", query_));
        if (stored.values != row_.values) {
            // The edit stays pending with the fields as they read when it began.
            for (size_t i = 0; i < fields_.size(); ++i) {
                if (!changed_[i]) pending_[i] = row_.values[i];
            }
            editReadsRow_ = false;
            row_ = std::move(stored);
            throw DbError(kRowChanged, fmt::format("The row was changed by another user since it "
                                                   "was read; table '{}'",
                                                   table_));
        }
        row_ = std::move(stored);
    }
    // While the lock has been held since row_ was read, with nothing written since, row_ is the
    // stored row: a field set to what it stores needs no write, and when no field changes the
    // update has nothing to do. Otherwise every field set is written, as given.
    const bool steady = conn_->unchangedSince(rowMark_);
    auto writes = [&](size_t i) {
        return changed_[i] &&
               !(steady && leavesAsStored(pending_[i], storedAt(i), wholeRealsAsIntegers_[i]));
    };
    std::string sets;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (writes(i))
            sets += (sets.empty() ? "" : ", ") + dialect::quoteName(fields_[i].name) + "=?";
    }
    lastModified_ = cursor_.pos();
    if (sets.empty()) return;
    Statement st = conn_->prepare(
        fmt::format("update {} set {} where rowid=?", dialect::quoteName(table_), sets), query_);
    int param = 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (writes(i)) st.bindRef(param++, pending_[i]);
    }
    st.bind(param, Value(keys_[static_cast<size_t>(cursor_.pos())]));
    const std::int64_t ahead = changesIfAhead();
    st.run();
    if (sqlite3_changes(conn_->handle()) == 0)
        throw DbError(kRecordDeleted,
                      fmt::format("Record is deleted (by another user) in '{}'", query_));
    keepAhead(ahead, cursor_.pos());
    // Read back what the engine stored, so the next Edit compares like with like.
    rowGone_ = !readRow(cursor_.pos(), row_);
    rowLoaded_ = true;
}

void KeysetRecordset::cancelUpdate() {
    auto e = enter();
    if (mode_ == EditMode::None)
        throw DbError(kUpdateWithoutEdit,
                      fmt::format("CancelUpdate without AddNew or Edit in '{}'", query_));
    mode_ = EditMode::None;
}

void KeysetRecordset::remove() {
    auto e = enter();
    mode_ = EditMode::None;
    requireCurrent();
    conn_->beginWrite();
    if (!delete_) delete_ = keep(deleteSql_);
    Statement& st = *delete_;
    ResetOnExit done(st);
    const std::int64_t rowid = keys_[static_cast<size_t>(cursor_.pos())];
    st.bind(1, Value(rowid));
    const std::int64_t ahead = changesIfAhead();
    st.run();
    if (sqlite3_changes(conn_->handle()) == 0)
        throw DbError(kRecordDeleted,
                      fmt::format("Record is deleted (by another user) in '{}'", query_));
    keepAhead(ahead, cursor_.pos());
    cursor_.kill(cursor_.pos());
    slots_.erase(rowid);
    rowLoaded_ = false;
}

void KeysetRecordset::moveToLastModified() {
    auto e = enter();
    if (lastModified_ < 0 || cursor_.dead(lastModified_))
        throw DbError(kNoCurrentRecord, "No current record: nothing was added or changed");
    cursor_.setPos(lastModified_);
    positioned();
}

long KeysetRecordset::slotOf(std::int64_t rowid) {
    if (slots_.empty() && !keys_.empty()) {
        slots_.reserve(keys_.size());
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (!cursor_.dead(static_cast<long>(i))) slots_.emplace(keys_[i], static_cast<long>(i));
        }
    }
    auto it = slots_.find(rowid);
    return it == slots_.end() ? -1 : it->second;
}

std::string KeysetRecordset::findSql(const std::string& criteriaSql) const {
    std::string sql = fmt::format("select rowid from {} where ", dialect::quoteName(table_));
    if (!where_.sql.empty()) sql += "(" + where_.sql + ") and ";
    sql += "(" + criteriaSql + ") order by " + orderBy_;
    return sql;
}

Statement& KeysetRecordset::firstMatch(const std::string& criteriaSql, std::string query) {
    if (!firstMatch_ || criteriaSql != firstMatchCriteria_) {
        firstMatch_ = keep(findSql(criteriaSql) + " limit 1", firstMatch_);
        firstMatchCriteria_ = criteriaSql;
    }
    firstMatch_->setQuery(std::move(query));
    return *firstMatch_;
}

long KeysetRecordset::find(std::string_view criteria, long after) {
    const dialect::Translated c = dialect::translateCriteria(criteria);
    std::string query = fmt::format("{} -- FindFirst {}", query_, criteria);
    // Most finds are answered by the engine's first row in query order.
    if (after < 0) {
        Statement& st = firstMatch(c.sql, query);
        ResetOnExit done(st);
        st.bindAll(c.params, st.bindAll(where_.params));
        if (!st.step()) return -1;
        const long slot = slotOf(st.columnInt64(0));
        // Rows added here sit at the end of the keyset whatever their order, so only a row of
        // the original query can be taken as the first without looking further.
        if (slot >= 0 && slot < originalCount_ && !cursor_.dead(slot)) return slot;
    }
    // Otherwise: the matching row with the lowest slot after `after`.
    Statement st = conn_->prepare(findSql(c.sql), query);
    st.bindAll(c.params, st.bindAll(where_.params));
    long best = -1;
    while (st.step()) {
        const long slot = slotOf(st.columnInt64(0));
        if (slot > after && !cursor_.dead(slot) && (best < 0 || slot < best)) best = slot;
    }
    return best;
}

void KeysetRecordset::findFirst(std::string_view criteria) {
    auto e = enter();
    const long slot = find(criteria, -1);
    noMatch_ = slot < 0;
    if (!noMatch_) {
        cursor_.setPos(slot);
        positioned();
    }
}

void KeysetRecordset::findNext(std::string_view criteria) {
    auto e = enter();
    const long slot = find(criteria, cursor_.bof() ? -1 : cursor_.pos());
    noMatch_ = slot < 0;
    if (!noMatch_) {
        cursor_.setPos(slot);
        positioned();
    }
}

}  // namespace dbaccess
