#pragma once

#include <vector>

#include "dbaccess/dialect.h"
#include "dbaccess/odbc_recordset_base.h"

namespace dbaccess {

// The read-only recordset of any other query on a server: every row read when it opens. A
// column that comes from a table's column reads as that column's kind (a Boolean as a
// Boolean); an expression by the type the server gives it.
class OdbcSnapshot final : public OdbcRecordsetBase {
  public:
    OdbcSnapshot(std::shared_ptr<OdbcSession> session, std::string query,
                 const dialect::Translated& sql);

    const std::vector<FieldDef>& fields() const override { return fields_; }
    void addNew() override { readOnly(); }
    void edit() override { readOnly(); }
    void update() override { readOnly(); }
    void cancelUpdate() override { readOnly(); }
    void remove() override { readOnly(); }
    EditMode editMode() const override { return EditMode::None; }
    void moveToLastModified() override;
    bool updatable() const override { return false; }

  private:
    void positioned() override {}
    Value valueAt(std::size_t index) const override;
    void storeAt(std::size_t index, std::string_view name, Value value) override;
    // Runs the query again with the criteria added and takes the first held row after `after`
    // equal to one of the rows it gives.
    long find(std::string_view criteria, long after) override;
    // Gives `field` the kind of the table's column it comes from, when the driver names one.
    void fromCatalog(FieldDef& field, const std::string& table, const std::string& column);
    [[noreturn]] void readOnly() const;

    dialect::Translated sql_;
    std::vector<FieldDef> fields_;
    std::vector<std::vector<Value>> stored_;
};

}  // namespace dbaccess
