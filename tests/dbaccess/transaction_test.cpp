/*
 * Checks transactions through two connections to one file: db_ writes and other_ sees only what
 * has been committed. Writes made outside beginTrans gather in a batch that commits on a timer or
 * on commit(). beginTrans, commitTrans and rollback bracket a caller's transaction, which no batch
 * commit may end. fresh recreates the file with three articles, codigo 10, 20 and 30, and reopens
 * both connections, so each loop round starts from the same rows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using namespace std::chrono_literals;
using testing::errorOf;

// The 100 ms busy timeout makes lock conflicts fail quickly with kRowLocked, and the 10 ms
// interval lets timed commits happen within the tests' sleeps.
OpenOptions quickCommits() {
    OpenOptions o;
    o.busyTimeout = 100ms;
    o.commitInterval = 10ms;
    return o;
}

class Transactions : public ::testing::Test {
  protected:
    void SetUp() override { fresh("trans.db"); }
    void fresh(const std::string& name) {
        path_ = dir_.file(name);
        // The creating connection is a temporary and closes at the end of this statement, before
        // the two opens.
        testing::makeArticles(*Database::create(path_), 3);
        db_ = Database::open(path_, quickCommits());
        other_ = Database::open(path_, quickCommits());
    }
    long count(Database& db, const std::string& where = "true") {
        return db.openRecordset("select * from articulo where " + where)->recordCount();
    }
    // Writes through every path of the layer: execute, a new row, an edit and a delete.
    void writeEverything() {
        // Starting from 10, 20 and 30, this leaves 10, 30, 40 and 50. After the added 50 the
        // current row is still 10, so the first moveNext reaches 20 and the second reaches 30.
        db_->execute("insert into articulo (codigo, plu) values (40, 4)");
        auto rs = db_->openRecordset("select * from articulo order by codigo");
        rs->addNew();
        rs->set("codigo", 50);
        rs->update();
        rs->moveNext();
        rs->remove();  // codigo 20
        rs->moveNext();
        rs->edit();
        rs->set("descripcion", "changed");  // codigo 30
        rs->update();
    }

    testing::TempDir dir_;
    std::string path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Database> other_;
};

TEST_F(Transactions, CommitKeepsEverythingAndRollbackLeavesNothing) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "commitTrans" : "rollback");
        fresh(keep ? "keep.db" : "drop.db");
        auto rs = db_->openRecordset("select * from articulo order by codigo");
        ASSERT_EQ(rs->get("descripcion").toString(), "art 1");
        db_->beginTrans();
        EXPECT_TRUE(db_->inTransaction());
        writeEverything();
        rs->edit();
        rs->set("descripcion", "in trans");
        rs->update();
        // 3 rows, plus 40 and 50, minus 20, gives 4.
        EXPECT_EQ(count(*db_), 4);  // own reads see the transaction
        EXPECT_EQ(count(*other_), 3);
        keep ? db_->commitTrans() : db_->rollback();
        EXPECT_FALSE(db_->inTransaction());
        EXPECT_EQ(count(*other_), keep ? 4 : 3);
        EXPECT_EQ(count(*other_, "codigo in (40, 50)"), keep ? 2 : 0);
        EXPECT_EQ(count(*other_, "descripcion='changed'"), keep ? 1 : 0);
        EXPECT_EQ(count(*other_, "descripcion='in trans'"), keep ? 1 : 0);
        EXPECT_EQ(count(*other_, "codigo=20"), keep ? 0 : 1);
        // The recordset reads what is stored now, not what it held inside the transaction.
        EXPECT_EQ(rs->get("descripcion").toString(), keep ? "in trans" : "art 1");
        rs->edit();  // and is not told the row changed under it
        rs->cancelUpdate();
    }
}

TEST_F(Transactions, TimedAndBackgroundCommitsNeverCommitAnOpenTransaction) {
    db_->beginTrans();
    for (int i = 0; i < 10; ++i) {
        db_->execute("insert into articulo (codigo) values (" + std::to_string(100 + i) + ")");
        std::this_thread::sleep_for(15ms);  // past the commit interval at every write
    }
    // commit() inside a transaction leaves it open, as other_'s count of 3 shows.
    db_->commit();
    std::this_thread::sleep_for(100ms);  // the background committer has had its turns
    EXPECT_EQ(count(*other_), 3);
    // The open transaction holds the rows, so other_'s write waits out its busy timeout and fails.
    EXPECT_EQ(errorOf([&] { other_->execute("delete from articulo"); }), kRowLocked);
    db_->rollback();
    EXPECT_EQ(count(*other_), 3);
    // Afterwards the batch commits on its own again.
    db_->execute("insert into articulo (codigo) values (200)");
    long seen = 0;
    // Polls up to 100 times, every 20 ms, until the timed commit makes the new row visible.
    for (int tries = 0; tries < 100 && seen != 4; ++tries) {
        std::this_thread::sleep_for(20ms);
        seen = count(*other_);
    }
    EXPECT_EQ(seen, 4);
}

TEST_F(Transactions, AnErrorInsideLeavesTheTransactionToTheCaller) {
    db_->execute("create unique index articulo_plu on articulo (plu)");
    db_->commit();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "commitTrans" : "rollback");
        db_->beginTrans();
        auto rs = db_->openRecordset("select * from articulo");
        rs->addNew();
        // The rounds use different plu values so that the row kept by the first round cannot clash
        // with the second; plu 1 below repeats a seeded row.
        rs->set("plu", keep ? 100 : 101);
        rs->update();
        rs->addNew();
        rs->set("plu", 1);
        EXPECT_EQ(errorOf([&] { rs->update(); }), kDuplicateKey);
        EXPECT_EQ(errorOf([&] { rs->set("nosuchfield", 1); }), kItemNotFound);
        EXPECT_EQ(errorOf([&] { db_->execute("insert into nosuchtable values (1)"); }),
                  kTableNotFound);
        // None of the errors committed the row written before them.
        EXPECT_TRUE(db_->inTransaction());
        // In the second round the 100 committed by the first round is already visible, hence 1.
        EXPECT_EQ(count(*other_, "plu>=100"), keep ? 0 : 1);
        keep ? db_->commitTrans() : db_->rollback();
        EXPECT_EQ(count(*other_, "plu>=100"), 1);
    }
}

TEST_F(Transactions, MisuseAndCloseAreSafe) {
    EXPECT_EQ(errorOf([&] { db_->commitTrans(); }), kNoTransaction);
    EXPECT_EQ(errorOf([&] { db_->rollback(); }), kNoTransaction);
    db_->execute("insert into articulo (codigo) values (60)");  // a batch open before
    db_->beginTrans();
    // beginTrans first committed the batch holding 60, so other_ sees 4.
    EXPECT_EQ(count(*other_), 4);  // beginTrans committed it
    EXPECT_EQ(errorOf([&] { db_->beginTrans(); }), kInvalidOperation);
    // While db_'s transaction is open, other_ cannot begin its own and gets kRowLocked.
    EXPECT_EQ(errorOf([&] { other_->beginTrans(); }), kRowLocked);
    db_->execute("delete from articulo");
    db_->close();  // rolls the transaction back
    // The delete was inside the transaction, so after the close all four rows remain.
    EXPECT_EQ(count(*other_), 4);
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(errorOf([&] { db_->beginTrans(); }), kClosed);
}

}  // namespace
}  // namespace dbaccess
