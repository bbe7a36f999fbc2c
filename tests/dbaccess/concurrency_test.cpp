#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using namespace std::chrono_literals;
using testing::errorOf;

OpenOptions options(std::chrono::milliseconds busy, std::chrono::milliseconds interval) {
    OpenOptions o;
    o.busyTimeout = busy;
    o.commitInterval = interval;
    return o;
}

// The count of rows another process (the sqlite3 program) sees; -1 when it cannot run.
long countSeenByAnotherProcess(const std::string& path, const std::string& table) {
    const std::string cmd =
        "sqlite3 -readonly '" + path + "' 'select count(*) from " + table + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[256] = {};
    const bool got = fgets(buf, sizeof buf, p) != nullptr;
    const int rc = pclose(p);
    if (!got || rc != 0) return -1;
    return std::strtol(buf, nullptr, 10);
}

class TwoConnections : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("shared.db");
        testing::makeArticles(*Database::create(path_), 3);
    }
    testing::TempDir dir_;
    std::string path_;
};

TEST_F(TwoConnections, EditWaitsOutALockThenGivesRowLocked) {
    auto holder = Database::open(path_, options(100ms, 1h));
    auto waiter = Database::open(path_, options(150ms, 1h));
    holder->execute("update articulo set plu=7 where codigo=30");  // holds the write lock
    auto rs = waiter->openRecordset("select * from articulo where codigo=10");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowLocked);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
    EXPECT_NE(testing::descriptionOf([&] { rs->edit(); }).find("locked"), std::string::npos);
    holder->commit();
    rs->edit();  // the lock is gone
    rs->set("plu", 9);
    rs->update();
    EXPECT_EQ(errorOf([&] { holder->execute("update articulo set plu=8"); }), kRowLocked);
    waiter->close();
    EXPECT_EQ(holder->execute("update articulo set plu=8"), 3);
}

TEST_F(TwoConnections, RowChangedSinceReadGivesRowChanged) {
    auto mine = Database::open(path_);
    auto other = Database::open(path_);
    auto rs = mine->openRecordset("select * from articulo where borrado=false");
    rs->findFirst("codigo=10");
    EXPECT_EQ(rs->get("plu").toLong(), 1);
    other->execute("update articulo set plu=5 where codigo=10");
    other->commit();
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRowChanged);
    EXPECT_EQ(rs->get("plu").toLong(), 5);  // the fresh row was read
    rs->edit();
    rs->set("plu", 6);
    // Another writer slips in between Edit and Update once the lock is let go: not lost.
    mine->commit();
    other->execute("update articulo set descripcion='other' where codigo=10");
    other->commit();
    EXPECT_EQ(errorOf([&] { rs->update(); }), kRowChanged);
    // The edit stays pending as it began: the field set, and the others as they read then.
    EXPECT_EQ(rs->get("plu").toLong(), 6);
    EXPECT_EQ(rs->get("descripcion"), Value("art 1"));
    rs->cancelUpdate();
    rs->edit();
    rs->set("plu", 6);
    rs->update();
    auto check = other->openRecordset("select * from articulo where codigo=10");
    EXPECT_EQ(check->get("descripcion"), Value("other"));
    // Rows of this connection: its own updates never count as changes by another user.
    rs->edit();
    rs->set("plu", 7);
    rs->update();
    rs->edit();
    rs->cancelUpdate();
}

TEST_F(TwoConnections, AnotherProcessSeesRowsSoonWithoutAClose) {
    if (countSeenByAnotherProcess(path_, "articulo") != 3) GTEST_SKIP() << "no sqlite3 program";
    auto db = Database::open(path_, options(2s, 200ms));
    auto rs = db->openRecordset("select * from articulo");
    for (int i = 0; i < 50; ++i) {
        rs->addNew();
        rs->set("codigo", 1000 + i);
        rs->update();
    }
    // No more calls: the batch must commit on its own.
    long seen = 0;
    for (int tries = 0; tries < 100 && seen != 53; ++tries) {
        std::this_thread::sleep_for(50ms);
        seen = countSeenByAnotherProcess(path_, "articulo");
    }
    EXPECT_EQ(seen, 53);
}

TEST_F(TwoConnections, AnErrorNeverLosesTheRowsWrittenBeforeIt) {
    auto db = Database::open(path_, options(2s, 1h));
    db->execute("create unique index articulo_plu on articulo (plu)");
    auto rs = db->openRecordset("select * from articulo");
    for (int plu : {100, 101, 102}) {
        rs->addNew();
        rs->set("plu", plu);
        rs->update();
    }
    rs->addNew();
    rs->set("plu", 100);
    EXPECT_EQ(errorOf([&] { rs->update(); }), kDuplicateKey);
    // The error committed the batch: another connection sees the three rows at once.
    auto other = Database::open(path_);
    EXPECT_EQ(other->openRecordset("select * from articulo where plu>=100")->recordCount(), 3);
    // And so does closing (here: destroying) the database.
    rs->cancelUpdate();
    rs->addNew();
    rs->set("plu", 103);
    rs->update();
    db.reset();
    EXPECT_EQ(other->openRecordset("select * from articulo where plu>=100")->recordCount(), 4);
}

TEST_F(TwoConnections, OwnReadsSeeUncommittedWrites) {
    auto db = Database::open(path_, options(2s, 1h));
    auto other = Database::open(path_);
    db->execute("delete from articulo where codigo=10");
    EXPECT_EQ(db->openRecordset("select * from articulo")->recordCount(), 2);
    EXPECT_EQ(other->openRecordset("select * from articulo")->recordCount(), 3);
    auto rs = other->openRecordset("select * from articulo order by codigo");
    db->commit();
    EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kRecordDeleted);
}

TEST_F(TwoConnections, AForkedChildWritesAndExitsCleanly) {
    auto db = Database::open(path_, options(2s, 1h));
    db->execute("update articulo set plu=1");  // the committer thread runs in the parent
    db->commit();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 1;
        try {
            auto child = Database::open(path_);
            auto rs = child->openRecordset("select * from articulo");
            rs->addNew();
            rs->set("codigo", 4242);
            rs->update();
            code = 0;
        } catch (...) {
        }
        std::exit(code);  // runs the static destructors: must not wait for the parent's thread
    }
    int status = -1;
    for (int tries = 0; tries < 200 && waitpid(pid, &status, WNOHANG) == 0; ++tries)
        std::this_thread::sleep_for(25ms);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto rs = db->openRecordset("select * from articulo where codigo=4242");
    EXPECT_EQ(rs->recordCount(), 1);
}

}  // namespace
}  // namespace dbaccess
