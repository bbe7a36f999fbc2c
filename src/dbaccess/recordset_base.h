#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "dbaccess/connection.h"
#include "dbaccess/field_index.h"
#include "dbaccess/recordset.h"

namespace dbaccess {

// What both recordset kinds share: the connection, the caller's query text for messages, the
// open state that closing the database ends, the fields by name, and the statements kept
// prepared while the recordset is open.
class RecordsetBase : public Recordset {
  public:
    RecordsetBase(std::shared_ptr<Connection> conn, std::string query);
    ~RecordsetBase() override { RecordsetBase::close(); }

    bool isOpen() const override { return open_; }
    void close() noexcept override;
    // The database closed under the recordset. Called with the connection's lock held, before
    // the connection finalizes its statements.
    void closedByDatabase() noexcept;
    // The caller's transaction was rolled back: a row held in memory may no longer be stored.
    // Called with the connection's lock held.
    virtual void rolledBack() noexcept {}

    std::size_t fieldIndex(std::string_view name) const override;
    Value get(std::string_view name) const override;
    Value getAt(std::size_t index) const override;
    void set(std::string_view name, const Value& value) override;
    void setAt(std::size_t index, const Value& value) override;
    void setAt(std::size_t index, Value&& value) override;

  protected:
    // Enters the connection for one public call; kClosed when the recordset is closed.
    Connection::Entry enter() const {
        if (!open_) throw DbError(kClosed, "The recordset is closed ('" + query_ + "')");
        return Connection::Entry(*conn_);
    }

    // Indexes `fields` by name; `owner` ends the kItemNotFound message ("table 'x'", "'query'").
    void indexFields(const std::vector<FieldDef>& fields, std::string owner);
    // The same with an index built before for `count` fields (a table's, shared by its keysets).
    void indexFields(std::shared_ptr<const FieldIndex> index, std::size_t count, std::string owner);
    // The position of `name`; kItemNotFound when there is no such field.
    std::size_t indexOf(std::string_view name) const;

    // The field at a valid position of the current (or pending) row.
    virtual Value valueAt(std::size_t index) const = 0;
    // The same when the recordset holds it in memory already, so that it is read without the
    // engine and without the connection's lock; nullptr otherwise.
    virtual const Value* held(std::size_t index) const = 0;
    // Sets the field at a valid position; `name` as the caller gave it, for messages. Never
    // calls the engine: runs without the connection's lock.
    virtual void storeAt(std::size_t index, std::string_view name, Value value) = 0;

    // A statement for `sql` kept prepared until the recordset closes; the pointer stays valid
    // until then, or until it is `replacing` in a later call (which frees it). Each use must
    // reset it (ResetOnExit) before the public call returns.
    Statement* keep(const std::string& sql, const Statement* replacing = nullptr) const;

    std::shared_ptr<Connection> conn_;
    std::string query_;

  private:
    void releaseStatements() noexcept;
    [[noreturn]] void noField(std::size_t index) const;
    // For the calls that run without an Entry: kClosed as enter() gives it.
    void requireOpen() const;
    void store(std::size_t index, std::string_view name, Value value);

    // Cleared by closeAll() from any thread; the rest belongs to the recordset's thread.
    std::atomic<bool> open_ = true;
    std::shared_ptr<const FieldIndex> index_;
    std::size_t fieldCount_ = 0;
    std::string owner_;
    mutable std::vector<std::unique_ptr<Statement>> kept_;
};

}  // namespace dbaccess
