/*
 * Runs one suite against every engine that testing::allEngines lists, so every engine must give
 * the same rows, types, errors and write behaviour through Database and Recordset. SetUp makes a
 * fresh database for the engine, seeds six articles and commits, so that connections a test opens
 * later see them. Tests check what reached storage through further connections on target_. The
 * lock and row-changed tests rely on shortWait's one-second busy timeout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "engines.h"
#include "fixture.h"
#include "schema/schema.h"

namespace dbaccess {
namespace {

using namespace std::chrono_literals;
using testing::errorOf;

OpenOptions shortWait() {
    OpenOptions o;
    // The locked-row test measures its failed edit against this wait, expecting at least 900 ms.
    o.busyTimeout = 1000ms;
    o.commitInterval = 1h;  // only the test commits
    return o;
}

class Contract : public ::testing::TestWithParam<testing::EngineCase> {
  protected:
    void SetUp() override {
        target_ = testing::freshDatabase(GetParam().name);
        db_ = Database::create(target_);
        testing::makeArticles(*db_, 6);
        // Committing the seeded rows makes them visible to the other connections the tests open.
        db_->commit();
    }
    std::string target_;
    std::unique_ptr<Database> db_;
};

TEST_P(Contract, QueriesOfTheDialectGiveTheSameRows) {
    auto rs = db_->openRecordset("select * from articulo where borrado=false order by codigo desc");
    ASSERT_TRUE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->get("codigo").toLong(), 50);
    // The Boolean kind must come through each engine's own storage type for the column.
    EXPECT_EQ(rs->get("BORRADO").type(), ValueType::Boolean);
    EXPECT_FALSE(rs->get("borrado").toBool());
    EXPECT_EQ(rs->get("descripcion").toString(), "art 5");
    EXPECT_DOUBLE_EQ(rs->get("Euros").toDouble(), 5.5);
    EXPECT_EQ(rs->get("alta").toString(), "2025-01-06 00:00:00");
    rs->findFirst("codigo < 30 and borrado=false");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->get("codigo").toLong(), 10);
    // Row 20 is marked borrado and outside the filter, so the find misses and 10 stays current.
    rs->findFirst("codigo = 20");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->get("codigo").toLong(), 10);  // a find that fails leaves the position

    // An aggregate opens read-only. The borrado rows have plu 2, 4 and 6, so the maximum is 6.
    auto top = db_->openRecordset("select max(plu) as mayor from articulo where borrado=true");
    EXPECT_FALSE(top->updatable());
    EXPECT_EQ(top->get("mayor").toLong(), 6);
    auto dated = db_->openRecordset(
        "select distinct(borrado) from articulo where alta >= #01/05/2025# and not isnull(plu)");
    EXPECT_EQ(dated->recordCount(), 2);
    auto snapshot = db_->openRecordset("select codigo, borrado from articulo order by codigo");
    EXPECT_EQ(snapshot->get("borrado").type(), ValueType::Boolean);
    // The find runs in codigo order, so 40 comes before 60.
    snapshot->findFirst("borrado=true and codigo > 30");
    EXPECT_EQ(snapshot->get("codigo").toLong(), 40);
    // execute returns the number of affected rows, here the three marked rows, and accepts the
    // "delete *" form.
    EXPECT_EQ(db_->execute("delete * from articulo where borrado=true"), 3);
}

TEST_P(Contract, RecordsetWritesKeepTheSemanticsOfTheOldEngine) {
    auto rs = db_->openRecordset("select * from articulo order by codigo");
    rs->addNew();
    rs->set("codigo", 70);
    rs->set("descripcion", "Jamón ibérico");
    rs->update();
    EXPECT_EQ(rs->get("codigo").toLong(), 10);  // the current row stays
    EXPECT_EQ(rs->recordCount(), 7);
    rs->moveToLastModified();
    EXPECT_EQ(rs->get("descripcion").toString(), "Jamón ibérico");
    EXPECT_FALSE(rs->get("borrado").toBool());  // a Boolean never set is False
    EXPECT_TRUE(rs->get("plu").isNull());

    rs->moveFirst();
    rs->edit();
    rs->set("Euros", 2.25);
    rs->set("borrado", true);
    rs->update();
    // The added 70 sits last in the keyset, so moveLast reaches and deletes it; after the commit
    // no row 70 and no Null plu remain.
    rs->moveLast();
    rs->remove();
    EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kRecordDeleted);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->set("codigo", 1); }), kUpdateWithoutEdit);
    db_->commit();

    auto fresh = Database::open(target_);
    auto again = fresh->openRecordset("select * from articulo where borrado=true and codigo=10");
    ASSERT_EQ(again->recordCount(), 1);
    EXPECT_DOUBLE_EQ(again->get("Euros").toDouble(), 2.25);
    auto other = Database::open(target_);
    EXPECT_EQ(other->openRecordset("select * from articulo where codigo=70")->recordCount(), 0);
    EXPECT_EQ(other->openRecordset("select * from articulo where isnull(plu)")->recordCount(), 0);
}

TEST_P(Contract, EditOfARowChangedSinceItWasReadGivesRowChangedOnce) {
    auto mine = Database::open(target_, shortWait());
    auto theirs = Database::open(target_, shortWait());
    auto rs = mine->openRecordset("select * from articulo where codigo=30");
    EXPECT_EQ(rs->get("plu").toLong(), 3);
    auto other = theirs->openRecordset("select * from articulo where codigo=30");
    other->edit();
    other->set("plu", 33);
    other->update();
    theirs->commit();
    // The first edit after another connection committed a change raises kRowChanged and reloads
    // the row; the next edit starts from the fresh values and succeeds.
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowChanged);
    EXPECT_EQ(rs->get("plu").toLong(), 33);  // the fresh row
    rs->edit();
    rs->set("plu", 34);
    rs->update();
}

TEST_P(Contract, EditOfALockedRowGivesRowLockedThenSucceeds) {
    auto holder = Database::open(target_, shortWait());
    auto waiter = Database::open(target_, shortWait());
    // holder's open transaction keeps row 20 locked until the rollback below.
    holder->beginTrans();
    auto held = holder->openRecordset("select * from articulo where codigo=20");
    held->edit();
    held->set("plu", 22);
    held->update();
    auto rs = waiter->openRecordset("select * from articulo where codigo=10 or codigo=20");
    rs->findFirst("codigo=20");
    const auto start = std::chrono::steady_clock::now();
    // The edit waits out the busy timeout before giving up, so at least 900 ms pass.
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowLocked);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    holder->rollback();
    // After the rollback the row is as rs read it, so no kRowChanged follows.
    rs->edit();  // the lock is gone and the row is as read
    rs->set("plu", 23);
    rs->update();
}

TEST_P(Contract, ErrorsCarryTheOldNumbersAndWriteNothingOfTheRow) {
    EXPECT_EQ(errorOf([&] { db_->openRecordset("select * from nada"); }), kTableNotFound);
    EXPECT_EQ(errorOf([&] { db_->execute("delete from nada"); }), kTableNotFound);
    EXPECT_EQ(errorOf([&] { db_->openRecordset("select nada from articulo"); }), kUnknownName);
    auto rs = db_->openRecordset("select * from articulo");
    EXPECT_EQ(errorOf([&] { rs->get("nada"); }), kItemNotFound);
    rs->addNew();
    rs->set("codigo", 80);
    // 21 characters do not fit descripcion, and the set is refused before anything is written.
    EXPECT_EQ(errorOf([&] { rs->set("descripcion", std::string(21, 'x')); }), kFieldTooSmall);
    rs->cancelUpdate();
    db_->execute("create unique index articulo_plu on articulo (plu)");
    rs->addNew();
    rs->set("codigo", 90);
    rs->set("plu", 2);
    // plu 2 repeats a seeded row now that the index is unique.
    EXPECT_EQ(errorOf([&] { rs->update(); }), kDuplicateKey);
    rs->cancelUpdate();
    if (GetParam().name != "sqlite") {  // SQLite keeps any text in any column
        EXPECT_EQ(errorOf([&] {
                      db_->execute("insert into articulo (codigo, descripcion) values (81, '" +
                                   std::string(21, 'x') + "')");
                  }),
                  kFieldTooSmall);
    }
    // A row written in the same batch before an error is kept.
    db_->execute("insert into articulo (codigo, plu) values (100, 100)");
    // plu 3 repeats a seeded row, but 100 before it and 102 after it stay written.
    EXPECT_EQ(errorOf([&] { db_->execute("insert into articulo (codigo, plu) values (101, 3)"); }),
              kDuplicateKey);
    db_->execute("insert into articulo (codigo, plu) values (102, 102)");
    db_->commit();
    auto other = Database::open(target_);
    // Only 100 and 102 have codigo 80 or more: 80 and 90 were cancelled and 101 refused. Six
    // seeded rows plus these two give 8.
    EXPECT_EQ(other->openRecordset("select * from articulo where codigo >= 80")->recordCount(), 2);
    EXPECT_EQ(other->openRecordset("select * from articulo")->recordCount(), 8);
    EXPECT_EQ(errorOf([&] { Database::open(testing::unreachableTarget(GetParam().name)); }),
              kFileNotFound);
}

TEST_P(Contract, CallerTransactionsCommitOrLeaveNothing) {
    db_->beginTrans();
    db_->execute("update articulo set plu=0");
    db_->rollback();
    EXPECT_EQ(db_->openRecordset("select * from articulo where plu=0")->recordCount(), 0);
    db_->beginTrans();
    db_->execute("delete from articulo where codigo=10");
    db_->commitTrans();
    EXPECT_EQ(Database::open(target_)->openRecordset("select * from articulo")->recordCount(), 5);
    // The transaction already ended with commitTrans, so there is none left to end.
    EXPECT_EQ(errorOf([&] { db_->commitTrans(); }), kNoTransaction);
}

TEST_P(Contract, AServerThatIsDownCannotBeOpened) {
    if (GetParam().name == "sqlite") GTEST_SKIP() << "no server";
    db_.reset();  // a server shuts down once its clients are gone
    testing::stopServer(GetParam().name);
    // The error is captured first and the server restarted before the check, so a failing
    // expectation still leaves the server up for later tests.
    const int error = errorOf([&] { Database::open(target_); });
    testing::startServer(GetParam().name);
    EXPECT_EQ(error, kFileNotFound);
}

TEST_P(Contract, ATableMadeElsewhereIsUpdatableByItsPrimaryKey) {
    // A table created with plain SQL and a primary key opens updatable, with the key identifying
    // the row for edits.
    db_->execute("create table propia (id integer primary key, nombre varchar(20), activo bit)");
    db_->execute("insert into propia (id, nombre, activo) values (5, 'cinco', 1)");
    auto rs = db_->openRecordset("select * from propia");
    ASSERT_TRUE(rs->updatable());
    EXPECT_EQ(rs->fields().size(), 3u);
    // The bit column reads as a Boolean.
    EXPECT_TRUE(rs->get("activo").toBool());
    rs->edit();
    rs->set("nombre", "seis");
    rs->update();
    rs->addNew();
    rs->set("id", 7);
    rs->update();
    db_->commit();
    auto other = Database::open(target_);
    auto check = other->openRecordset("select * from propia order by id");
    EXPECT_EQ(check->get("nombre").toString(), "seis");
    EXPECT_EQ(check->recordCount(), 2);
}

TEST_P(Contract, TheManagementSchemaIsMadeOnceInTheEnginesTypes) {
    auto db = Database::create(testing::freshDatabase(GetParam().name));
    schema::createManagementSchema(*db);
    // A second call raises kTableExists rather than adding the tables twice.
    EXPECT_EQ(errorOf([&] { schema::createManagementSchema(*db); }), kTableExists);
    for (const TableDef& table : schema::managementTables()) {
        const std::vector<FieldDef> stored = db->fields(table.name);
        ASSERT_EQ(stored.size(), table.fields.size()) << table.name;
        // Stored columns are compared with the definitions position by position, so the engine
        // must keep their order and map each type back to the same kind.
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i].type, table.fields[i].type) << table.name << "." << stored[i].name;
    }
    // articulo is one of the management tables. A Boolean left unset reads False, so borrado=false
    // finds the new row.
    auto rs = db->openRecordset("select * from articulo");
    rs->addNew();
    rs->set("codigo", 1);
    rs->update();
    db->commit();
    EXPECT_EQ(db->openRecordset("select * from articulo where borrado=false")->recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Contract, ::testing::ValuesIn(testing::allEngines()),
                         [](const auto& engine) { return engine.param.name; });

}  // namespace
}  // namespace dbaccess
