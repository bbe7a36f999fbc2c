#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbaccess/cursor.h"
#include "dbaccess/dialect.h"
#include "dbaccess/recordset_base.h"

namespace dbaccess {

// The updatable recordset of "select * from T [where W] [order by O]": the row identities of
// the query in order, each row read when it is first needed at its position, writes by row
// identity. Rows that other connections add later are not in it (as with the old engine's
// keysets); rows they delete read as kRecordDeleted.
class KeysetRecordset final : public RecordsetBase {
  public:
    // REQUIRES: query.singleTable and `table` is the stored table.
    KeysetRecordset(std::shared_ptr<Connection> conn, std::string query,
                    const Connection::TableInfo& table, const dialect::Query& q);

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
    const std::vector<FieldDef>& fields() const override { return fields_; }
    void addNew() override;
    void edit() override;
    void update() override;
    void cancelUpdate() override;
    void remove() override;
    EditMode editMode() const override { return mode_; }
    void moveToLastModified() override;
    bool updatable() const override { return true; }
    const Value* storedField(std::size_t index) const override;
    bool setStoredField(std::size_t index, const Value& stored) override;
    void rolledBack() noexcept override {
        rowLoaded_ = false;
        aheadFirst_ = -1;
    }

  private:
    // A row as read: the values as callers get them and, for the fields whose kind converts
    // them on reading, as the engine stores them.
    struct Row {
        std::vector<Value> values;
        std::vector<Value> stored;  // Null where !converted_[i]: the value is the stored one
    };

    Value valueAt(std::size_t index) const override;
    const Value* held(std::size_t index) const override;
    void storeAt(std::size_t index, std::string_view name, Value value) override;
    void requireCurrent() const;
    // kNoCurrentRecord for a move from EOF (forward) or BOF (backward); a move from a row
    // deleted here goes on even when no row is left.
    void requireMoveFrom(bool forward, std::string_view what) const;
    // The stored row at `slot`, or false when it no longer exists.
    bool readRow(long slot, Row& row) const;
    // The row of the statement's columns from `first` on.
    void fill(const Statement& st, int first, Row& row) const;
    // A forward walk under the write lock reads the rows ahead with one stepped statement (see
    // readAhead); takeAhead hands out the row at `slot` when it was read ahead and nothing can
    // have changed since. Either returns false when it cannot tell; `found` then is unset.
    bool takeAhead(long slot, Row& row, bool& found) const;
    bool readAhead(long slot) const;
    // Before a write of one row, after beginWrite: the engine's change count when the rows
    // read ahead are still the stored ones, else -1.
    std::int64_t changesIfAhead() const;
    // After this recordset wrote the row at `slot` (or a new row, slot -1): the other rows read
    // ahead still hold when they did before the write and it changed that one row only.
    void keepAhead(std::int64_t changesBefore, long slot);
    const std::vector<Value>& currentRow() const;
    // A field of the pending row that was not set.
    const Value& notSet(std::size_t i) const;
    // The field `i` of row_ as stored.
    const Value& storedAt(size_t i) const;
    void positioned();
    long slotOf(std::int64_t rowid);
    // The first slot after `after` holding a row that satisfies the criteria; -1 when none.
    long find(std::string_view criteria, long after);
    // "select rowid ... where <this recordset's where> and (<criteria>) order by ...".
    std::string findSql(const std::string& criteriaSql) const;
    // The prepared "... limit 1" of a find with `criteriaSql`, named `query` in errors.
    Statement& firstMatch(const std::string& criteriaSql, std::string query);
    void writeEdit();
    void writeNew();
    // The insert of the fields set in `changed_`, kept per set of fields.
    Statement& insertStatement();

    std::string table_;  // as stored
    std::vector<FieldDef> fields_;
    std::vector<bool> converted_;             // per field: reads differently from how it is stored
    std::vector<bool> wholeRealsAsIntegers_;  // per field: see keepsWholeRealsAsIntegers
    dialect::Translated where_;
    std::string orderBy_;  // never empty: the row identity breaks ties

    std::vector<std::int64_t> keys_;
    long originalCount_ = 0;  // keys of the query; those after were added here
    std::unordered_map<std::int64_t, long> slots_;  // built on the first find
    Cursor cursor_;

    mutable Row row_;                   // the current row as last read
    mutable Connection::Mark rowMark_;  // taken when row_ was read
    mutable bool rowLoaded_ = false;
    mutable bool rowGone_ = false;

    EditMode mode_ = EditMode::None;
    std::vector<Value> pending_;  // as it will be stored
    std::vector<bool> changed_;
    bool editReadsRow_ = false;  // in Edit: a field not set reads from row_, not pending_
    std::uint64_t editGeneration_ = 0;
    long lastModified_ = -1;
    bool noMatch_ = false;
    std::string selectRowSql_;
    std::string deleteSql_;
    mutable Statement* selectRow_ = nullptr;
    mutable Statement* selectRange_ = nullptr;
    std::string selectRangeSql_;
    // Rows read ahead: ahead_[i] is the row at slot aheadFirst_ + i (absent: no longer stored).
    mutable std::vector<std::optional<Row>> ahead_;
    mutable std::vector<bool> aheadTaken_;
    mutable long aheadFirst_ = -1;
    mutable long aheadHandedOut_ = 0;
    static constexpr long kMaxAhead = 256;
    mutable long aheadWindow_ = 16;  // rows to read ahead next: grows while they are used
    mutable Connection::Mark aheadMark_;
    mutable long lastRead_ = -2;  // the slot read last, to tell a forward walk
    Statement* delete_ = nullptr;
    std::unordered_map<std::vector<bool>, Statement*> inserts_;  // statements live in kept_
    std::vector<bool> lastInsertFields_;
    Statement* lastInsert_ = nullptr;
    // The first-match statement of the last criteria shape found (kept_ holds it): a find per
    // record repeats one shape, which then is not built and looked up again.
    std::string firstMatchCriteria_;
    Statement* firstMatch_ = nullptr;
};

}  // namespace dbaccess
