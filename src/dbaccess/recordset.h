#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dbaccess/table_def.h"
#include "dbaccess/value.h"

namespace dbaccess {

enum class EditMode { None, Edit, AddNew };

// An open query result with a current position, as the tools walk it. Opened by
// Database::openRecordset; positioned on the first row, or at EOF when the query returns none.
//
// Two kinds exist: a single-table "select * from T [where ...] [order by ...]" is updatable (a
// keyset of row identities in query order, each row read when it becomes current); anything
// else is a read-only snapshot. Every failure is a DbError (see error.h).
//
// A recordset belongs to the thread that opened it. Closing its database, or the workspace,
// closes it: every later call but close(), isOpen() and the destructor gives kClosed (3420).
// The destructor never throws; an AddNew or Edit left pending at destruction is dropped, as
// the old engine did, but rows already updated are kept (see Database for the commit rules).
class Recordset {
  public:
    virtual ~Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Past the last row / before the first row. Both are true on an empty recordset.
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;

    // Moves. On an empty recordset moveFirst/moveLast give kNoCurrentRecord. moveNext at EOF
    // and movePrevious at BOF give kNoCurrentRecord; from a row deleted here they go to the
    // next (previous) row, or to EOF (BOF) when none is left, even when it was the last one.
    // move(n) goes n rows forward (backward when negative) from the current row and stops at
    // EOF/BOF when it runs past an end. A pending AddNew or Edit is dropped by any move, as the old
    // engine did.
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual void moveLast() = 0;
    virtual void move(long n) = 0;

    // The number of rows, exact at any time (rows added here count; rows deleted here do not).
    virtual long recordCount() const = 0;
    // 0-based position of the current row in recordset order; -1 at EOF/BOF.
    virtual long absolutePosition() const = 0;

    // Makes current the first row, in recordset order, that satisfies `criteria`, a where-text
    // of the query dialect ("borrado=false and codigo=12"). noMatch() tells the outcome; when
    // nothing matches the current row does not change. The search runs in the engine.
    virtual void findFirst(std::string_view criteria) = 0;
    // Same, from the row after the current one.
    virtual void findNext(std::string_view criteria) = 0;
    virtual bool noMatch() const = 0;

    // The field `name` of the current row (or of the row being edited/added, with the values
    // set so far; fields not set read Null). Names match without regard to case.
    // kItemNotFound for an unknown name, kNoCurrentRecord at EOF/BOF, kRecordDeleted on a row
    // deleted here or by another connection.
    virtual Value get(std::string_view name) const = 0;
    // Sets a field of the row being edited/added; kUpdateWithoutEdit outside AddNew/Edit,
    // kItemNotFound for an unknown name. The value is checked and converted to the column's
    // kind here: a text that is no number for a numeric column gives kConversion (3421), a
    // number outside the column's range kNumericOverflow (3349), a text longer than its column
    // kFieldTooSmall (3163); a Boolean is stored 1/0, a date as ISO text, a Currency rounded to
    // 4 decimals.
    virtual void set(std::string_view name, const Value& value) = 0;
    // The fields in table order (for a snapshot: in select order).
    virtual const std::vector<FieldDef>& fields() const = 0;
    // The position of the field `name` in fields() (names match without regard to case);
    // kItemNotFound for an unknown name. For loops that read or set the same fields on many
    // rows: getAt/setAt then skip the lookup by name.
    virtual std::size_t fieldIndex(std::string_view name) const = 0;
    // get and set by that position, with the same rules and errors; kItemNotFound when `index`
    // is not below fields().size().
    virtual Value getAt(std::size_t index) const = 0;
    virtual void setAt(std::size_t index, const Value& value) = 0;
    // The same, taking the value over: a text is moved into the row, not copied.
    virtual void setAt(std::size_t index, Value&& value) = 0;

    // The field at `index` of the current row in the form the engine stores it (a Boolean as
    // 1/0, a date as ISO text; see fromStored), for copies that need no value (field_copy.h).
    // nullptr when the recordset does not hold its rows so (a snapshot, another engine), while
    // an AddNew or Edit is pending, or when getAt would fail: getAt then gives the value or
    // the error.
    virtual const Value* storedField(std::size_t) const { return nullptr; }
    // Sets the field at `index` of the row being added or edited to `stored`, which must be
    // what toStored gives for this field: nothing is checked or converted. False, with nothing
    // set, when the recordset takes only values or nothing is pending: setAt then sets it or
    // gives the error.
    virtual bool setStoredField(std::size_t, const Value&) { return false; }

    // Starts a new row: fields read Null until set, and fields never set are stored with their
    // column default. kReadOnly on a snapshot.
    virtual void addNew() = 0;
    // Puts the current row into edit mode. kRowChanged (3197) when the stored row differs from
    // the one last read here (another connection changed it; the fresh row is then read, so a
    // second edit succeeds); kRowLocked (3260) when another connection holds the write lock past
    // the busy wait; kNoCurrentRecord at EOF/BOF; kRecordDeleted when the row was deleted.
    virtual void edit() = 0;
    // Writes the pending row. After AddNew the new row joins the end of the keyset and the
    // current row stays what it was before AddNew (moveToLastModified() finds the new one). Errors
    // of the engine (3022 duplicate, 3314 Null in a required column, 3260 locked, ...) leave the
    // row pending so the caller can correct it or cancelUpdate(). kUpdateWithoutEdit when
    // nothing is pending.
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    // Deletes the current row (the old engine's Delete); the position stays on the deleted row
    // until the next move, and reading it gives kRecordDeleted.
    virtual void remove() = 0;
    virtual EditMode editMode() const = 0;

    // Makes current the row last added or changed through this recordset. kNoCurrentRecord when
    // there is none.
    virtual void moveToLastModified() = 0;

    virtual bool updatable() const = 0;
    virtual bool isOpen() const = 0;
    // Drops any pending AddNew/Edit and releases the statements; idempotent, never throws.
    virtual void close() noexcept = 0;

  protected:
    Recordset() = default;
};

}  // namespace dbaccess
