/*
 * Implements what both recordset kinds share: registering with the connection, closing, finding
 * fields by name or position, and keeping prepared statements. A read first asks held() for a
 * value already in memory and skips the connection's Entry when there is one; otherwise it enters
 * and calls valueAt. A set checks the open state and the position without the lock, then goes
 * through store(), which commits written rows before letting an error leave. close() frees the
 * statements under the connection's hold, then detaches; closedByDatabase() is called with the
 * lock already held.
 */
#include "dbaccess/recordset_base.h"

#include <algorithm>

#include <fmt/format.h>

namespace dbaccess {

RecordsetBase::RecordsetBase(std::shared_ptr<Connection> conn, std::string query)
    : conn_(std::move(conn)), query_(std::move(query)) {
    // Registers with the connection, so closing the database can reach this recordset through
    // closedByDatabase().
    conn_->attach(this);
}

void RecordsetBase::close() noexcept {
    // open_ is cleared before any work, so a second call, including the destructor's, returns at
    // once.
    if (!open_) return;
    open_ = false;
    {
        // The background committer may be using the engine handle right now.
        auto lock = conn_->hold();
        releaseStatements();
    }
    conn_->detach(this);
}

void RecordsetBase::closedByDatabase() noexcept {
    // Unlike close(), this takes no hold() and does no detach: the connection calls it with its
    // lock held.
    open_ = false;
    releaseStatements();
}

void RecordsetBase::releaseStatements() noexcept {
    // Drops every statement keep() made; any pointer it returned is invalid from here on.
    kept_.clear();
}

void RecordsetBase::indexFields(const std::vector<FieldDef>& fields, std::string owner) {
    // The count comes from the same vector the index is built from, so getAt's bound check agrees
    // with the index.
    indexFields(std::make_shared<const FieldIndex>(fields), fields.size(), std::move(owner));
}

void RecordsetBase::indexFields(std::shared_ptr<const FieldIndex> index, std::size_t count,
                                std::string owner) {
    index_ = std::move(index);
    fieldCount_ = count;
    owner_ = std::move(owner);
}

std::size_t RecordsetBase::indexOf(std::string_view name) const {
    const std::size_t i = index_->find(name);
    if (i == FieldIndex::npos)
        throw DbError(
            kItemNotFound,
            fmt::format("Item not found in this collection: no field '{}' in {}", name, owner_));
    return i;
}

std::size_t RecordsetBase::fieldIndex(std::string_view name) const {
    auto e = enter();
    return indexOf(name);
}

// Reads and sets of fields are the hot loops of every tool: a value held in memory, and every
// set, skip the connection's lock (the background committer shares nothing with them).
Value RecordsetBase::get(std::string_view name) const {
    if (open_) {
        // The lookup runs without enter(): an unknown name, or a value not in memory, falls
        // through to the entered path, which gives kClosed or kItemNotFound.
        const std::size_t i = index_->find(name);
        if (i != FieldIndex::npos) {
            if (const Value* v = held(i)) return *v;
        }
    }
    auto e = enter();
    return valueAt(indexOf(name));
}

Value RecordsetBase::getAt(std::size_t index) const {
    // fieldCount_ is checked first, so held() only ever sees valid positions.
    if (open_ && index < fieldCount_) {
        if (const Value* v = held(index)) return *v;
    }
    auto e = enter();
    // Checked after enter(), so a closed recordset reports kClosed before kItemNotFound.
    if (index >= fieldCount_) noField(index);
    return valueAt(index);
}

void RecordsetBase::set(std::string_view name, const Value& value) {
    requireOpen();
    const std::size_t i = index_->find(name);
    if (i == FieldIndex::npos) {
        auto e = enter();
        indexOf(name);  // throws, committing the batch on the way out
    }
    store(i, name, value);
}

void RecordsetBase::setAt(std::size_t index, const Value& value) {
    // Copies once and forwards to the moving overload, so both overloads share one path.
    setAt(index, Value(value));
}

void RecordsetBase::setAt(std::size_t index, Value&& value) {
    requireOpen();
    if (index >= fieldCount_) {
        auto e = enter();
        noField(index);
    }
    // The caller gave only a position, so the field's own name is passed for messages.
    store(index, fields()[index].name, std::move(value));
}

void RecordsetBase::store(std::size_t index, std::string_view name, Value value) {
    try {
        storeAt(index, name, std::move(value));
    } catch (...) {
        // As from any call: an error leaving the layer never leaves written rows uncommitted.
        conn_->commitAfterError();
        throw;
    }
}

void RecordsetBase::requireOpen() const {
    if (!open_) throw DbError(kClosed, "The recordset is closed ('" + query_ + "')");
}

void RecordsetBase::noField(std::size_t index) const {
    throw DbError(
        kItemNotFound,
        fmt::format("Item not found in this collection: no field number {} in {}", index, owner_));
}

Statement* RecordsetBase::keep(const std::string& sql, const Statement* replacing) const {
    // Prepared before kept_ is touched: if prepare throws, kept_ is left as it was.
    auto fresh = std::make_unique<Statement>(conn_->prepare(sql, query_));
    Statement* kept = fresh.get();
    // With `replacing` null the predicate never matches, so the new statement is appended; a
    // `replacing` not found in kept_ appends too.
    auto held = std::find_if(kept_.begin(), kept_.end(),
                             [&](const auto& st) { return replacing && st.get() == replacing; });
    if (held != kept_.end()) {
        *held = std::move(fresh);
    } else {
        kept_.push_back(std::move(fresh));
    }
    return kept;
}

}  // namespace dbaccess
