/*
 * Implements the moves, finds and field access that both server recordsets share. Each public call
 * first takes an Entry from enter(), which throws kClosed when the recordset or its session is
 * closed and holds the session's lock until the call returns. The call then works on cursor_ and
 * hands over to the derived class through positioned, valueAt, storeAt or find. The constructor
 * registers the recordset with the session, and close unregisters it under the session's lock, so
 * the session can reach every live recordset on rollback or close.
 */
#include "dbaccess/odbc_recordset_base.h"

#include <fmt/format.h>

namespace dbaccess {

OdbcRecordsetBase::OdbcRecordsetBase(std::shared_ptr<OdbcSession> session, std::string query)
    : session_(std::move(session)), query_(std::move(query)) {
    // The session keeps this raw pointer for rollback and close, so close must detach it before
    // the object is destroyed; the destructor's call to close does that.
    session_->attach(this);
}

void OdbcRecordsetBase::close() noexcept {
    // open_ is cleared first, so a second call, such as the destructor's after an explicit close,
    // returns here.
    if (!open_) return;
    open_ = false;
    // hold() only locks the session's mutex, unlike Entry, which would throw on a closed session
    // and would mark a batch open when it ends.
    auto lock = session_->hold();
    session_->detach(this);
}

OdbcSession::Entry OdbcRecordsetBase::enter() const {
    // The recordset's own state is checked first; the Entry constructor then checks the session.
    if (!open_) throw DbError(kClosed, "The recordset is closed ('" + query_ + "')");
    return OdbcSession::Entry(*session_);
}

void OdbcRecordsetBase::indexFields(const std::vector<FieldDef>& fields, std::string owner) {
    index_ = FieldIndex(fields);
    fieldCount_ = fields.size();
    owner_ = std::move(owner);
}

std::size_t OdbcRecordsetBase::indexOf(std::string_view name) const {
    const std::size_t i = index_.find(name);
    if (i == FieldIndex::npos)
        throw DbError(
            kItemNotFound,
            fmt::format("Item not found in this collection: no field '{}' in {}", name, owner_));
    return i;
}

bool OdbcRecordsetBase::eof() const {
    auto e = enter();
    return cursor_.eof();
}

bool OdbcRecordsetBase::bof() const {
    auto e = enter();
    return cursor_.bof();
}

void OdbcRecordsetBase::moveFirst() {
    auto e = enter();
    // On an empty recordset there is no first or last row to move to, so the move is refused
    // rather than leaving the cursor at eof.
    if (cursor_.live() == 0) throw DbError(kNoCurrentRecord, "No current record");
    cursor_.first();
    positioned();
}

void OdbcRecordsetBase::moveLast() {
    auto e = enter();
    if (cursor_.live() == 0) throw DbError(kNoCurrentRecord, "No current record");
    cursor_.last();
    positioned();
}

void OdbcRecordsetBase::requireMoveFrom(bool forward) const {
    // While cursor_.onDead() holds, a move is allowed in either direction; otherwise a move
    // forward from eof or back from bof is refused.
    if (cursor_.onDead()) return;
    if (forward ? cursor_.eof() : cursor_.bof())
        throw DbError(kNoCurrentRecord, "No current record");
}

void OdbcRecordsetBase::moveNext() {
    auto e = enter();
    requireMoveFrom(true);
    cursor_.next();
    positioned();
}

void OdbcRecordsetBase::movePrevious() {
    auto e = enter();
    requireMoveFrom(false);
    cursor_.prev();
    positioned();
}

void OdbcRecordsetBase::move(long n) {
    auto e = enter();
    // move(0) skips the check, so it may be called at eof or bof; it still calls positioned.
    if (n != 0) requireMoveFrom(n > 0);
    cursor_.move(n);
    positioned();
}

long OdbcRecordsetBase::recordCount() const {
    auto e = enter();
    return cursor_.live();
}

long OdbcRecordsetBase::absolutePosition() const {
    auto e = enter();
    return cursor_.rank();
}

void OdbcRecordsetBase::findFirst(std::string_view criteria) {
    auto e = enter();
    // An `after` of -1 makes the search start at slot 0; findNext passes the current position
    // instead.
    const long slot = find(criteria, -1);
    noMatch_ = slot < 0;
    // When nothing matches, the cursor is left where it was and positioned is not called.
    if (noMatch_) return;
    cursor_.setPos(slot);
    positioned();
}

void OdbcRecordsetBase::findNext(std::string_view criteria) {
    auto e = enter();
    const long slot = find(criteria, cursor_.pos());
    noMatch_ = slot < 0;
    if (noMatch_) return;
    cursor_.setPos(slot);
    positioned();
}

std::size_t OdbcRecordsetBase::fieldIndex(std::string_view name) const {
    auto e = enter();
    return indexOf(name);
}

Value OdbcRecordsetBase::get(std::string_view name) const {
    auto e = enter();
    return valueAt(indexOf(name));
}

Value OdbcRecordsetBase::getAt(std::size_t index) const {
    auto e = enter();
    // Checked here because valueAt indexes the row without a bounds check; getAt and setAt refuse
    // every index until indexFields has set fieldCount_.
    if (index >= fieldCount_)
        throw DbError(kItemNotFound, fmt::format("Item not found in this collection: no field "
                                                 "number {} in {}",
                                                 index, owner_));
    return valueAt(index);
}

void OdbcRecordsetBase::set(std::string_view name, const Value& value) {
    auto e = enter();
    storeAt(indexOf(name), name, value);
}

void OdbcRecordsetBase::setAt(std::size_t index, const Value& value) {
    // The copying overload forwards to the moving one, so the check and the entry happen on one
    // path.
    setAt(index, Value(value));
}

void OdbcRecordsetBase::setAt(std::size_t index, Value&& value) {
    auto e = enter();
    if (index >= fieldCount_)
        throw DbError(kItemNotFound, fmt::format("Item not found in this collection: no field "
                                                 "number {} in {}",
                                                 index, owner_));
    // The name comes from fields(), so storeAt receives a field name whichever setter was used.
    storeAt(index, fields()[index].name, std::move(value));
}

}  // namespace dbaccess
