// The write path of an updatable recordset: what an update writes, and when an edit must read
// the row again to tell a change by someone else.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using testing::errorOf;

class KeysetWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("store.db");
        db_ = Database::create(path_);
        testing::makeArticles(*db_, 3);
    }

    // The stored text of a column of the row codigo=10, as the engine holds it.
    std::string raw(const std::string& column) {
        auto rs = db_->openRecordset("select " + column +
                                     " || '' as raw from articulo where "
                                     "codigo=10");
        return rs->get("raw").toString();
    }

    testing::TempDir dir_;
    std::string path_;
    std::unique_ptr<Database> db_;
};

// A field set to a value that reads the same as the stored one is still written when the stored
// form differs: the update leaves exactly what the value stores.
TEST_F(KeysetWrite, UpdateStoresEveryFieldThatWouldChange) {
    struct Case {
        const char* column;
        const char* storedBefore;  // written behind the recordset's back, in the engine's SQL
        Value set;
        const char* storedAfter;
    } cases[] = {
        {"borrado", "2", Value(true), "1"},
        {"alta", "'2025-01-05'", Value(DateTime{2025, 1, 5}), "2025-01-05 00:00:00"},
        {"descripcion", "'same'", Value("same"), "same"},
        {"plu", "7", Value(7), "7"},
        {"plu", "7", Value(8), "8"},
        {"Euros", "null", Value(0), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        db_->execute(std::string("update articulo set ") + c.column + "=" + c.storedBefore +
                     " where codigo=10");
        auto rs = db_->openRecordset("select * from articulo where codigo=10");
        rs->edit();
        rs->set(c.column, c.set);
        rs->set("codigo", 10);  // unchanged beside it
        rs->update();
        EXPECT_EQ(raw(c.column), c.storedAfter);
    }
}

// A number set over the same number needs no write, also where the engine keeps a whole real
// as an integer (CURRENCY, DECIMAL, SINGLE: numeric affinity); where it keeps the real as given
// (no affinity), the write changes what is stored and must be made.
TEST_F(KeysetWrite, UpdateSkipsOnlyWritesThatWouldLeaveTheColumnAsItIs) {
    // Every update statement that reaches the engine leaves a row in escrito (a trigger, made
    // through the engine itself: the query dialect has no triggers).
    db_->commit();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    const int made = sqlite3_exec(
        raw,
        "create table cifra (id integer primary key, currency CURRENCY, decimal DECIMAL(10,2), "
        "single SINGLE, dbl DOUBLE, blob BLOB);"
        "create table escrito (id integer);"
        "create trigger cifra_escrita after update on cifra begin "
        "insert into escrito values (new.id); end;"
        "insert into cifra (id) values (1);",
        nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_EQ(made, SQLITE_OK);
    struct Case {
        const char* column;
        const char* storedBefore;
        Value set;
        bool written;
        const char* storedAfter;  // typeof and text
    } cases[] = {
        {"currency", "0", Value(0.0), false, "integer 0"},
        {"currency", "32", Value(32), false, "integer 32"},
        {"currency", "-5", Value(-5.0), false, "integer -5"},
        {"currency", "32", Value(32.5), true, "real 32.5"},
        {"currency", "32.5", Value(32.5), false, "real 32.5"},
        {"currency", "32.5", Value(32), true, "integer 32"},
        {"currency", "null", Value(0.0), true, "integer 0"},
        {"decimal", "7", Value(7.0), false, "integer 7"},
        {"single", "2", Value(2), false, "integer 2"},
        {"dbl", "3", Value(3), false, "real 3.0"},
        {"blob", "3", Value(3.0), true, "real 3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.storedBefore + " <- " + c.set.toString());
        db_->execute(std::string("update cifra set ") + c.column + "=" + c.storedBefore);
        db_->execute("delete from escrito");
        auto rs = db_->openRecordset("select * from cifra");
        rs->edit();
        rs->set(c.column, c.set);
        rs->update();
        EXPECT_EQ(db_->openRecordset("select count(*) as n from escrito")->get("n").toLong(),
                  c.written ? 1 : 0);
        EXPECT_EQ(db_->openRecordset(std::string("select typeof(") + c.column + ") || ' ' || " +
                                     c.column + " as raw from cifra")
                      ->get("raw")
                      .toString(),
                  c.storedAfter);
    }
}

// Writes through the same connection between the read and the edit (another recordset, an
// execute) count as changes since the read, as those of another connection do; and an update
// after the row was deleted meanwhile says so even when it would change nothing.
TEST_F(KeysetWrite, OwnWritesSinceTheReadAreChangesToo) {
    auto rs = db_->openRecordset("select * from articulo order by codigo");
    rs->edit();  // takes the write lock: later reads are made under it
    rs->cancelUpdate();
    EXPECT_EQ(rs->get("plu").toLong(), 1);
    db_->execute("update articulo set plu=5 where codigo=10");
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowChanged);
    EXPECT_EQ(rs->get("plu").toLong(), 5);

    auto other = db_->openRecordset("select * from articulo where codigo=10");
    other->edit();
    other->set("descripcion", "other");
    other->update();
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowChanged);
    EXPECT_EQ(rs->get("descripcion"), Value("other"));

    rs->edit();
    rs->set("plu", 5);  // what it stores already
    db_->execute("delete from articulo where codigo=10");
    EXPECT_EQ(errorOf([&] { rs->update(); }), kRecordDeleted);
    rs->cancelUpdate();

    // With nothing in between, edit and update go through, and an unchanged row stays as is.
    rs->moveNext();
    rs->edit();
    rs->set("plu", 2);
    rs->update();
    rs->edit();
    rs->set("plu", 9);
    rs->update();
    EXPECT_EQ(db_->openRecordset("select * from articulo where codigo=20")->get("plu").toLong(), 9);
}

}  // namespace
}  // namespace dbaccess

namespace dbaccess {
namespace {

// A forward walk under the write lock reads rows ahead in one statement; whatever changes a row
// ahead of the walk must show when the walk reaches it.
TEST(KeysetReadAhead, AWalkSeesEveryChangeMadeAheadOfIt) {
    struct Case {
        const char* name;
        bool inTransaction;
        // Runs after the walk read its first rows; changes the row codigo=50.
        void (*change)(Database& db, Database& other);
        const char* expected;  // descripcion of codigo=50 as the walk reads it; "" deleted
    };
    const Case cases[] = {
        {"update through the same database", true,
         [](Database& db, Database&) {
             db.execute("update articulo set descripcion='changed' where codigo=50");
         },
         "changed"},
        {"delete through another recordset", true,
         [](Database& db, Database&) {
             auto rs = db.openRecordset("select * from articulo where codigo=50");
             rs->remove();
         },
         ""},
        {"commit, then another connection updates", false,
         [](Database& db, Database& other) {
             db.commit();
             other.execute("update articulo set descripcion='other' where codigo=50");
             other.commit();
         },
         "other"},
        {"nothing", true, [](Database&, Database&) {}, "art 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string path = dir.file("ahead.db");
        testing::makeArticles(*Database::create(path), 8);
        auto db = Database::open(path);
        auto other = Database::open(path);
        if (c.inTransaction)
            db->beginTrans();
        else
            db->execute("update articulo set plu=plu");  // a batch holds the lock
        auto rs = db->openRecordset("select * from articulo order by codigo");
        rs->moveNext();
        ASSERT_EQ(rs->get("descripcion").toString(), "art 2");
        rs->moveNext();
        ASSERT_EQ(rs->get("descripcion").toString(), "art 3");
        rs->edit();  // the walk's own write keeps the rows ahead; the change must not
        rs->set("plu", 33);
        rs->update();
        c.change(*db, *other);
        rs->moveNext();
        EXPECT_EQ(rs->get("descripcion").toString(), "art 4");
        rs->moveNext();
        if (*c.expected) {
            EXPECT_EQ(rs->get("descripcion").toString(), c.expected);
        } else {
            EXPECT_EQ(errorOf([&] { rs->get("descripcion"); }), kRecordDeleted);
        }
        // A row read ahead and handed out reads the same when asked again, and edits.
        rs->moveNext();
        EXPECT_EQ(rs->get("codigo").toLong(), 60);
        rs->edit();
        rs->set("plu", 66);
        rs->update();
        rs->movePrevious();
        rs->moveNext();
        EXPECT_EQ(rs->get("plu").toLong(), 66);
        rs->moveNext();
        EXPECT_EQ(rs->get("descripcion").toString(), "art 7");
        EXPECT_EQ(other->openRecordset("select * from articulo where plu=33")->recordCount(),
                  c.inTransaction ? 0 : 1);
        if (c.inTransaction) db->commitTrans();
    }
}

}  // namespace
}  // namespace dbaccess
