/*
 * Runs the same move against each database engine that allTests lists, so the archiver is checked
 * on servers as well as on a working file. The fixture creates the management schema at the
 * engine's target and passes that target to the program through the fifo. It also picks the place
 * where that engine's archives are written. The single test moves rows of three months out of two
 * dated tables and checks that the client table stays.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "engines.h"
#include "harness.h"
#include "schema/schema.h"

namespace tallyshift::testing {
namespace {

// Parameterised by engine. For sqlite the target is the harness's own working file; for any other
// engine it is a fresh database named by freshDatabase. The schema is created on that target
// before the settings and fifo are written.
class MoveOnEngines : public ::testing::TestWithParam<dbaccess::testing::EngineCase> {
  protected:
    void SetUp() override {
        target_ = GetParam().name == "sqlite" ? h_.workingDb().string()
                                              : dbaccess::testing::freshDatabase(GetParam().name);
        db_ = schema::createManagementDatabase(target_);
        h_.writeSettings("False", "");
        h_.writeFifo("procsiosi", target_);
    }
    // Where the archives go: beside a working file, in the program folder for a server.
    std::filesystem::path archive(const std::string& yyyymm) const {
        // A working file keeps its archives where the harness expects them. For a server there is
        // no working folder, so the archives go to S under the harness home.
        return GetParam().name == "sqlite" ? h_.archive(yyyymm)
                                           : h_.home() / "S" / (yyyymm + ".mdb");
    }

    Harness h_;
    std::string target_;
    std::unique_ptr<dbaccess::Database> db_;
};

// Rows of 30 Sep, 2 and 3 Oct and 28 Nov should give three archives, 202509, 202510 and 202511.
// The one client must stay in the working database.
TEST_P(MoveOnEngines, SeveralMonthsGoToTheirArchivesAndLeaveTheWorkingDatabase) {
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 9, 30}, {{"NUME", "1"}});
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 10, 2}, {{"NUME", "2"}});
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 10, 3}, {{"NUME", "3"}});
    addDatedRow(*db_, "gtarti", "fecha", {2025, 11, 28}, {{"plu", 4}});
    addClient(*db_, 7, "Ana");
    db_.reset();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(archive("202509"), "cabecera", "NUME"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(columnValues(archive("202510"), "cabecera", "NUME"),
              (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(columnValues(archive("202511"), "gtarti", "plu"), (std::vector<std::string>{"4"}));
    auto working = dbaccess::Database::open(target_);
    // Counts through the engine's own recordsets, because on a server the working database is not
    // a file that countRows could open.
    EXPECT_EQ(working->openRecordset("select * from cabecera")->recordCount(), 0);
    EXPECT_EQ(working->openRecordset("select * from gtarti")->recordCount(), 0);
    EXPECT_EQ(working->openRecordset("select * from cliente")->recordCount(), 1);
    const auto lines = h_.registroLines();  // counts the rows of cabecera
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "número de registros:000003");
}

INSTANTIATE_TEST_SUITE_P(Engines, MoveOnEngines,
                         ::testing::ValuesIn(dbaccess::testing::allEngines()),
                         [](const auto& engine) { return engine.param.name; });

}  // namespace
}  // namespace tallyshift::testing
