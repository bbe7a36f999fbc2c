#include "dbaccess/recordset_base.h"

#include <fmt/format.h>

namespace dbaccess {

RecordsetBase::RecordsetBase(std::shared_ptr<Connection> conn, std::string query)
    : conn_(std::move(conn)), query_(std::move(query)) {
    conn_->attach(this);
}

void RecordsetBase::close() noexcept {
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
    open_ = false;
    releaseStatements();
}

void RecordsetBase::releaseStatements() noexcept {
    kept_.clear();
}

void RecordsetBase::indexFields(const std::vector<FieldDef>& fields, std::string owner) {
    index_ = FieldIndex(fields);
    fieldCount_ = fields.size();
    owner_ = std::move(owner);
}

std::size_t RecordsetBase::indexOf(std::string_view name) const {
    const std::size_t i = index_.find(name);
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

Value RecordsetBase::get(std::string_view name) const {
    auto e = enter();
    return valueAt(indexOf(name));
}

void RecordsetBase::set(std::string_view name, const Value& value) {
    auto e = enter();
    storeAt(indexOf(name), name, value);
}

Value RecordsetBase::getAt(std::size_t index) const {
    auto e = enter();
    if (index >= fieldCount_)
        throw DbError(kItemNotFound,
                      fmt::format("Item not found in this collection: no field number {} in {}",
                                  index, owner_));
    return valueAt(index);
}

void RecordsetBase::setAt(std::size_t index, const Value& value) {
    auto e = enter();
    if (index >= fieldCount_)
        throw DbError(kItemNotFound,
                      fmt::format("Item not found in this collection: no field number {} in {}",
                                  index, owner_));
    storeAt(index, fields()[index].name, value);
}

Statement* RecordsetBase::keep(const std::string& sql) const {
    kept_.push_back(std::make_unique<Statement>(conn_->prepare(sql, query_)));
    return kept_.back().get();
}

}  // namespace dbaccess
