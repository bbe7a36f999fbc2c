#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "dbaccess/cursor.h"
#include "dbaccess/field_index.h"
#include "dbaccess/odbc_session.h"
#include "dbaccess/recordset.h"

namespace dbaccess {

// What both server recordsets share: the session, the caller's query for messages, the open
// state, the fields by name, and the moves over a Cursor of row slots. A derived class says how
// a slot's row is read (positioned) and what a field of the current row is.
class OdbcRecordsetBase : public Recordset {
  public:
    OdbcRecordsetBase(std::shared_ptr<OdbcSession> session, std::string query);
    ~OdbcRecordsetBase() override { OdbcRecordsetBase::close(); }

    bool isOpen() const override { return open_; }
    void close() noexcept override;
    // The session closed under the recordset (its lock held).
    void closedBySession() noexcept { open_ = false; }
    // The caller's transaction was rolled back: rows held in memory may no longer be stored.
    virtual void rolledBack() noexcept {}

    bool eof() const override;
    bool bof() const override;
    void moveFirst() override;
    void moveNext() override;
    void movePrevious() override;
    void moveLast() override;
    void move(long n) override;
    long recordCount() const override;
    long absolutePosition() const override;
    void findFirst(std::string_view criteria) override;
    void findNext(std::string_view criteria) override;
    bool noMatch() const override { return noMatch_; }

    std::size_t fieldIndex(std::string_view name) const override;
    Value get(std::string_view name) const override;
    Value getAt(std::size_t index) const override;
    void set(std::string_view name, const Value& value) override;
    void setAt(std::size_t index, const Value& value) override;
    void setAt(std::size_t index, Value&& value) override;

  protected:
    OdbcSession::Entry enter() const;
    void indexFields(const std::vector<FieldDef>& fields, std::string owner);
    std::size_t indexOf(std::string_view name) const;

    // Called after every move, with the new position in cursor_ (a pending edit is dropped).
    virtual void positioned() = 0;
    virtual Value valueAt(std::size_t index) const = 0;
    virtual void storeAt(std::size_t index, std::string_view name, Value value) = 0;
    // The first live slot after `after` whose row satisfies the criteria; -1 when none.
    virtual long find(std::string_view criteria, long after) = 0;

    std::shared_ptr<OdbcSession> session_;
    std::string query_;
    Cursor cursor_;

  private:
    void requireMoveFrom(bool forward) const;

    std::atomic<bool> open_ = true;  // cleared by closeAll() from any thread
    bool noMatch_ = false;
    FieldIndex index_;
    std::size_t fieldCount_ = 0;
    std::string owner_;
};

}  // namespace dbaccess
