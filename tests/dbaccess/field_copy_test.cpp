// Copying fields in their stored form: whatever a column holds, the copy stores what a copy
// through the field's value would, and fails where that one fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "dbaccess/field_copy.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using testing::errorOf;

struct Case {
    FieldType type;
    int size;
    const char* stored;  // an SQL literal, written to the source column as it stands
};

// Every kind of column, with Null, the forms this layer writes and forms it does not (other
// programs wrote them): a date without its time, a Boolean of -1, values beyond the column.
const std::vector<Case> kCases = {
    {FieldType::Boolean, 0, "NULL"},
    {FieldType::Boolean, 0, "1"},
    {FieldType::Boolean, 0, "0"},
    {FieldType::Boolean, 0, "-1"},
    {FieldType::Byte, 0, "255"},
    {FieldType::Byte, 0, "256"},
    {FieldType::Integer, 0, "-32768"},
    {FieldType::Integer, 0, "40000"},
    {FieldType::Integer, 0, "2.5"},
    {FieldType::Long, 0, "2147483647"},
    {FieldType::Long, 0, "NULL"},
    {FieldType::Currency, 0, "1.23456"},
    {FieldType::Single, 0, "0.1"},
    {FieldType::Double, 0, "1.99"},
    {FieldType::Double, 0, "'abc'"},
    {FieldType::Double, 0, "NULL"},
    {FieldType::Date, 0, "'2025-11-30 23:59:59'"},
    {FieldType::Date, 0, "'2025-11-30'"},
    {FieldType::Date, 0, "'2025-02-30 00:00:00'"},
    {FieldType::Date, 0, "'no date'"},
    {FieldType::Date, 0, "NULL"},
    {FieldType::Text, 5, "'cinco'"},
    {FieldType::Text, 5, "'ñañañ'"},
    {FieldType::Text, 5, "'seis!!'"},
    {FieldType::Text, 5, "''"},
    {FieldType::Text, 5, "12"},
    {FieldType::Memo, 0, "'largo texto'"},
};

// typeof and quote of column x of the one row of `table`: the stored form, to the byte.
std::string storedForm(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("select typeof(x) || ':' || quote(x) from " + table).c_str(), -1, &st,
                       nullptr);
    std::string form = sqlite3_step(st) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                           : "no row";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return form;
}

// Copies the one row of src into `table`, by copyFields or through the value; the error number.
int copyRow(Database& db, const std::string& table, bool stored) {
    auto source = db.openRecordset("select * from src");
    auto target = db.openRecordset("select * from " + table);
    return errorOf([&] {
        target->addNew();
        if (stored)
            copyFields(*source, *target, {{0, 0}});
        else
            target->setAt(0, source->getAt(0));
        target->update();
    });
}

TEST(FieldCopy, EveryKindOfColumnStoresWhatTheValueCopyStores) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        testing::TempDir dir;
        const std::string path = dir.file("copy.db");
        auto db = Database::create(path);
        for (const char* table : {"src", "by_value", "as_stored"})
            db->createTable({table, {{"x", c.type, c.size}}});
        db->commit();
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, (std::string("insert into src (x) values (") + c.stored + ")").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);

        const int valueError = copyRow(*db, "by_value", false);
        const int storedError = copyRow(*db, "as_stored", true);
        db->close();
        EXPECT_EQ(storedError, valueError);
        EXPECT_EQ(storedForm(path, "as_stored"), storedForm(path, "by_value"));
    }
}

// A source whose rows are not held as stored (a snapshot) still copies, through the values.
TEST(FieldCopy, ASnapshotSourceCopiesThroughItsValues) {
    testing::TempDir dir;
    auto db = Database::create(dir.file("copy.db"));
    testing::makeArticles(*db, 2);
    db->createTable({"copia", {{"alta", FieldType::Date}, {"n", FieldType::Long}}});
    auto source = db->openRecordset("select alta, codigo as n from articulo order by codigo");
    auto target = db->openRecordset("select * from copia");
    target->addNew();
    copyFields(*source, *target, {{0, 0}, {1, 1}});
    target->update();
    auto copied = db->openRecordset("select * from copia");
    EXPECT_EQ(copied->get("alta"), source->get("alta"));
    EXPECT_EQ(copied->get("n").toLong(), 10);
    // Outside AddNew the target refuses, as setAt does.
    EXPECT_EQ(errorOf([&] { copyFields(*source, *target, {{0, 0}}); }), kUpdateWithoutEdit);
}

}  // namespace
}  // namespace dbaccess
