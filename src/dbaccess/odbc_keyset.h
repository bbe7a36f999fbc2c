#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dbaccess/dialect.h"
#include "dbaccess/odbc_recordset_base.h"

namespace dbaccess {

// The updatable recordset of "select * from T [where W] [order by O]" on a server: the row
// identities of the query in order; a row is read again each time it becomes current, so other
// connections' changes show as with SQLite. Edit locks the row on the server (select ... for
// update, waiting at most the lock-wait timeout: kRowLocked) and compares it with the row as
// read (kRowChanged); the lock holds until the write batch or caller transaction ends.
class OdbcKeyset final : public OdbcRecordsetBase {
  public:
    // REQUIRES: q.singleTable, `table` the stored table, with a row identity.
    OdbcKeyset(std::shared_ptr<OdbcSession> session, std::string query,
               const OdbcSession::TableInfo& table, const dialect::Query& q);

    const std::vector<FieldDef>& fields() const override { return fields_; }
    void addNew() override;
    void edit() override;
    void update() override;
    void cancelUpdate() override;
    void remove() override;
    EditMode editMode() const override { return mode_; }
    void moveToLastModified() override;
    bool updatable() const override { return true; }
    void rolledBack() noexcept override { loaded_ = false; }

  private:
    void positioned() override;
    Value valueAt(std::size_t index) const override;
    void storeAt(std::size_t index, std::string_view name, Value value) override;
    long find(std::string_view criteria, long after) override;

    void requireCurrent() const;
    // The stored row at `slot` (locked for update when `lock`); false when it is gone.
    bool readRow(long slot, std::vector<Value>& row, bool lock) const;
    const std::vector<Value>& currentRow() const;
    // Locks and reads the current row; kRowChanged when it differs from row_ (row_ then holds
    // the fresh one).
    void lockCurrent();
    void writeNew();
    void writeEdit();
    long slotOf(std::int64_t key);
    [[noreturn]] void deleted() const;

    std::string table_;  // quoted
    std::string key_;    // quoted
    std::vector<FieldDef> fields_;
    std::string columns_;  // the fields, quoted, for select lists
    dialect::Translated where_;
    std::string orderBy_;

    std::vector<std::int64_t> keys_;
    std::unordered_map<std::int64_t, long> slots_;

    mutable std::vector<Value> row_;  // stored values of the current row as last read
    mutable bool loaded_ = false;
    mutable bool gone_ = false;

    EditMode mode_ = EditMode::None;
    std::vector<Value> pending_;  // stored forms
    std::vector<bool> changed_;
    std::uint64_t editGeneration_ = 0;
    long lastModified_ = -1;
};

}  // namespace dbaccess
