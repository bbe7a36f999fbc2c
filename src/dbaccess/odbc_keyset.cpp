/*
 * Implements an updatable recordset over one server table, with rows addressed by its row-identity
 * column. The constructor reads every matching key in query order once; after that, a row is read
 * by key only when the current position first needs it. cursor_ tracks the position over keys_ and
 * marks the slots deleted here; row_, loaded_ and gone_ cache the current row until a move or a
 * write clears loaded_. AddNew and Edit gather converted values in pending_ with flags in
 * changed_, and Update writes only the flagged fields. Edit locks the row with "for update" inside
 * the session's write and compares it against the cached copy.
 */
#include "dbaccess/odbc_keyset.h"

#include <fmt/format.h>

#include "dbaccess/field_value.h"

namespace dbaccess {

// columns_ lists every field except the key, which readRow binds instead.
OdbcKeyset::OdbcKeyset(std::shared_ptr<OdbcSession> session, std::string query,
                       const OdbcSession::TableInfo& table, const dialect::Query& q)
    : OdbcRecordsetBase(std::move(session), std::move(query)),
      table_(dialect::quoteName(table.name, session_->engine())),
      key_(dialect::quoteName(table.key, session_->engine())),
      fields_(table.fields),
      where_(q.where) {
    indexFields(fields_, fmt::format("table '{}'", table.name));
    for (const FieldDef& f : fields_)
        columns_ += (columns_.empty() ? "" : ", ") + dialect::quoteName(f.name, session_->engine());
    // The key always ends the order, so ties keep a fixed order: "order by name" becomes "name,
    // key".
    orderBy_ = q.orderBy.empty() ? key_ : q.orderBy + ", " + key_;
    std::string sql = fmt::format("select {} from {}", key_, table_);
    if (!where_.sql.empty()) sql += " where " + where_.sql;
    OdbcStatement& st = session_->cached(sql + " order by " + orderBy_, query_);
    st.execute(where_.params);
    while (st.fetch())
        keys_.push_back(st.column(0).toInt64());
    cursor_.reset(static_cast<long>(keys_.size()));
}

// Clears loaded_ so that the row at the new position is read from the server on first use rather
// than taken from the previous one.
void OdbcKeyset::positioned() {
    mode_ = EditMode::None;  // a move drops a pending AddNew/Edit, as the old engine did
    loaded_ = false;
}

// EOF or BOF gives kNoCurrentRecord; a slot deleted through this recordset gives kRecordDeleted.
void OdbcKeyset::requireCurrent() const {
    if (cursor_.eof() || cursor_.bof()) throw DbError(kNoCurrentRecord, "No current record");
    if (cursor_.onDead()) deleted();
}

void OdbcKeyset::deleted() const {
    throw DbError(kRecordDeleted,
                  fmt::format("Record is deleted (by another user) in '{}'", query_));
}

// Returns false when no row has the slot's key any more, for example after another connection
// deleted it. The locking and plain forms are separate cached statements.
bool OdbcKeyset::readRow(long slot, std::vector<Value>& row, bool lock) const {
    OdbcStatement& st = session_->cached(fmt::format("select {} from {} where {} = ?{}", columns_,
                                                     table_, key_, lock ? " for update" : ""),
                                         query_);
    st.execute({Value(keys_[static_cast<size_t>(slot)])});
    if (!st.fetch()) return false;
    row.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        row[i] = st.column(static_cast<int>(i));
    st.closeCursor();
    return true;
}

// A position costs at most one read; gone_ is remembered, so later accesses to a vanished row
// throw kRecordDeleted without querying again.
const std::vector<Value>& OdbcKeyset::currentRow() const {
    requireCurrent();
    if (!loaded_) {
        gone_ = !readRow(cursor_.pos(), row_, false);
        loaded_ = true;
    }
    if (gone_) deleted();
    return row_;
}

// In AddNew every field comes from pending_, and unset ones keep their default Value. In Edit only
// the fields set come from pending_, the rest from the row. Both pass through fromStored.
Value OdbcKeyset::valueAt(std::size_t i) const {
    if (mode_ == EditMode::AddNew || (mode_ == EditMode::Edit && changed_[i]))
        return fromStored(fields_[i], pending_[i]);
    return fromStored(fields_[i], currentRow()[i]);
}

// The value is converted to its stored form as soon as it is set, so update writes pending_ as it
// is.
void OdbcKeyset::storeAt(std::size_t i, std::string_view name, Value value) {
    if (mode_ == EditMode::None)
        throw DbError(kUpdateWithoutEdit, fmt::format("Update or CancelUpdate without AddNew or "
                                                      "Edit: setting '{}' in '{}'",
                                                      name, query_));
    pending_[i] = toStored(fields_[i], std::move(value));
    changed_[i] = true;
}

// Needs no current record, so it works at EOF and on an empty keyset.
void OdbcKeyset::addNew() {
    auto e = enter();
    pending_.assign(fields_.size(), Value());
    changed_.assign(fields_.size(), false);
    mode_ = EditMode::AddNew;
}

// A kRowChanged needs an earlier cached read that did not vanish: with loaded_ false, nothing is
// compared. Either way row_ takes the locked values. For example, if x read as 1 and another
// connection set it to 2, this throws, but row_ now holds 2 and a repeated Edit succeeds.
void OdbcKeyset::lockCurrent() {
    std::vector<Value> stored;
    if (!readRow(cursor_.pos(), stored, true)) {
        loaded_ = gone_ = true;
        deleted();
    }
    const bool changed = loaded_ && !gone_ && stored != row_;
    row_ = std::move(stored);
    loaded_ = true;
    gone_ = false;
    if (changed)
        throw DbError(kRowChanged, fmt::format("The row was changed by another user since it "
                                               "was read; table {}",
                                               table_));
}

// mode_ is cleared first, so a failure anywhere below leaves no Edit pending. beginWrite comes
// before the lock so that "for update" holds within the write.
void OdbcKeyset::edit() {
    auto e = enter();
    mode_ = EditMode::None;
    requireCurrent();
    session_->beginWrite();
    lockCurrent();
    pending_.assign(fields_.size(), Value());
    changed_.assign(fields_.size(), false);
    editGeneration_ = session_->generation();
    mode_ = EditMode::Edit;
}

// mode_ is reset only after a successful write; if the write throws, the pending values and the
// mode remain for a retry or a CancelUpdate.
void OdbcKeyset::update() {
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

// Only the fields that were set are inserted. With none set, the default-values form is used,
// spelled "() values ()" for MariaDB. The key from "returning" is appended as a new slot, which
// becomes the last modified one.
void OdbcKeyset::writeNew() {
    session_->beginWrite();
    std::string names, marks;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        names +=
            (names.empty() ? "" : ", ") + dialect::quoteName(fields_[i].name, session_->engine());
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(pending_[i]);
    }
    const std::string sql =
        names.empty() ? fmt::format("insert into {} default values returning {}", table_, key_)
                      : fmt::format("insert into {} ({}) values ({}) returning {}", table_, names,
                                    marks, key_);
    OdbcStatement& st =
        session_->cached(session_->engine() == dialect::Engine::MariaDb && names.empty()
                             ? fmt::format("insert into {} () values () returning {}", table_, key_)
                             : sql,
                         query_);
    st.execute(values);
    std::int64_t key = 0;
    // When no row comes back, the key recorded is 0.
    if (st.fetch()) key = st.column(0).toInt64();
    st.closeCursor();
    keys_.push_back(key);
    cursor_.append();
    lastModified_ = cursor_.size() - 1;
    // slots_ is updated only once a find has built it; otherwise slotOf includes the new key when
    // it builds the map.
    if (!slots_.empty()) slots_.emplace(key, lastModified_);
}

void OdbcKeyset::writeEdit() {
    session_->beginWrite();
    // The row lock went with a commit since Edit: lock and compare again.
    if (session_->generation() != editGeneration_) {
        lockCurrent();
        editGeneration_ = session_->generation();
    }
    std::string sets;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        sets += (sets.empty() ? "" : ", ") +
                dialect::quoteName(fields_[i].name, session_->engine()) + " = ?";
        values.push_back(pending_[i]);
    }
    // The last modified slot is set even when no field changed, in which case no statement runs.
    lastModified_ = cursor_.pos();
    if (sets.empty()) return;
    // The key goes last, matching the trailing "where key = ?".
    values.emplace_back(keys_[static_cast<size_t>(cursor_.pos())]);
    OdbcStatement& st =
        session_->cached(fmt::format("update {} set {} where {} = ?", table_, sets, key_), query_);
    st.execute(values);
    // What the server stored is read when the row is next wanted, if ever: a loop that edits
    // and moves on pays no read. The row lock is ours, so a next Edit has nothing to compare.
    loaded_ = false;
}

// Discards only the pending values; the cached row and any row lock are left as they are.
void OdbcKeyset::cancelUpdate() {
    auto e = enter();
    if (mode_ == EditMode::None)
        throw DbError(kUpdateWithoutEdit,
                      fmt::format("CancelUpdate without AddNew or Edit in '{}'", query_));
    mode_ = EditMode::None;
}

// Deletes by key. When no row was affected, another connection had already deleted it: this throws
// kRecordDeleted and the slot stays alive. The cursor stays on the killed slot.
void OdbcKeyset::remove() {
    auto e = enter();
    mode_ = EditMode::None;
    requireCurrent();
    session_->beginWrite();
    const std::int64_t key = keys_[static_cast<size_t>(cursor_.pos())];
    OdbcStatement& st =
        session_->cached(fmt::format("delete from {} where {} = ?", table_, key_), query_);
    st.execute({Value(key)});
    if (st.rowCount() == 0) deleted();
    cursor_.kill(cursor_.pos());
    slots_.erase(key);
    loaded_ = false;
}

// Fails when nothing was added or changed, or when that slot has since been deleted here.
void OdbcKeyset::moveToLastModified() {
    auto e = enter();
    if (lastModified_ < 0 || cursor_.dead(lastModified_))
        throw DbError(kNoCurrentRecord, "No current record: nothing was added or changed");
    cursor_.setPos(lastModified_);
    positioned();
}

// The key-to-slot map is built on the first call from the live slots only; a key the keyset never
// held returns -1.
long OdbcKeyset::slotOf(std::int64_t key) {
    if (slots_.empty() && !keys_.empty()) {
        slots_.reserve(keys_.size());
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (!cursor_.dead(static_cast<long>(i))) slots_.emplace(keys_[i], static_cast<long>(i));
        }
    }
    auto it = slots_.find(key);
    return it == slots_.end() ? -1 : it->second;
}

// Every row matching the criteria is fetched, and the smallest live slot after `after` wins. For
// example, with after 3 and matches at slots 1, 5 and 9, the result is 5. A FindNext from BOF
// starts before slot 0. Keys outside the keyset map to -1, which is never greater than after, so
// they are skipped.
long OdbcKeyset::find(std::string_view criteria, long after) {
    if (after >= 0 && cursor_.bof()) after = -1;
    const dialect::Translated c = dialect::translateCriteria(criteria, session_->engine());
    // Rows added here need not satisfy the query's own condition, so only the criteria filter;
    // the keyset decides membership and order.
    OdbcStatement& st =
        session_->cached(fmt::format("select {} from {} where {}", key_, table_, c.sql),
                         fmt::format("{} -- FindFirst {}", query_, criteria));
    st.execute(c.params);
    long best = -1;
    while (st.fetch()) {
        const long slot = slotOf(st.column(0).toInt64());
        if (slot > after && !cursor_.dead(slot) && (best < 0 || slot < best)) best = slot;
    }
    return best;
}

}  // namespace dbaccess
