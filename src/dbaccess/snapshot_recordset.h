#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbaccess/cursor.h"
#include "dbaccess/dialect.h"
#include "dbaccess/recordset_base.h"

namespace dbaccess {

// The read-only recordset of any other query: every row read when it opens. FindFirst and
// FindNext evaluate the criteria in the engine, one held row at a time (the rows are in memory
// already; there is no table to search).
class SnapshotRecordset final : public RecordsetBase {
  public:
    SnapshotRecordset(std::shared_ptr<Connection> conn, std::string query,
                      const dialect::Translated& sql);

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
    void set(std::string_view name, const Value& value) override;
    void setAt(std::size_t index, const Value& value) override;
    const std::vector<FieldDef>& fields() const override { return fields_; }
    void addNew() override;
    void edit() override;
    void update() override;
    void cancelUpdate() override;
    void remove() override;
    EditMode editMode() const override { return EditMode::None; }
    void moveToLastModified() override;
    bool updatable() const override { return false; }

  private:
    Value valueAt(std::size_t index) const override;
    const Value* held(std::size_t index) const override;
    void storeAt(std::size_t index, std::string_view name, Value value) override;
    [[noreturn]] void readOnly() const;
    long find(std::string_view criteria, long after);

    std::vector<FieldDef> fields_;
    std::vector<std::vector<Value>> rows_;
    Cursor cursor_;
    bool noMatch_ = false;
};

}  // namespace dbaccess
