// The start-up, seen through the real program: the hand-off file, the settings, the jobs and
// the messages of bad input.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "dbaccess/database.h"
#include "harness.h"
#include "tallyshift/boot.h"
#include "unused_display.h"

namespace tallyshift::testing {
namespace {

namespace fs = std::filesystem;

// A working database with ticket headers of 40 and 5 days ago and of today.
void prepareThreeDays(Harness& h) {
    auto db = h.createWorkingDb();
    addDatedRow(*db, "cabecera", "d_fecha", daysAgo(40), {{"NUME", "old"}});
    addDatedRow(*db, "cabecera", "d_fecha", daysAgo(5), {{"NUME", "recent"}});
    addDatedRow(*db, "cabecera", "d_fecha", daysAgo(0), {{"NUME", "today"}});
    // The cattle switch is False and the days-to-keep value is empty.
    h.writeSettings("False", "");
}

// The NUME values left in the working database, in table order, compared with whole expected
// vectors.
std::vector<std::string> staying(const Harness& h) {
    return columnValues(h.workingDb(), "cabecera", "NUME");
}

class TallyshiftBoot : public ::testing::Test {
  protected:
    void SetUp() override { prepareThreeDays(h_); }
    bool showed(std::string_view message) { return h_.errors().find(message) != std::string::npos; }

    Harness h_;
};

// Job names match in any letter case. procsiosi empties the table whatever the days value. For
// proctotalhistorico, keeping 30 days moves only the 40-day row, and " 5 " is accepted with its
// blanks. With 5 kept, the 5-day row also moves and only today stays; -1 or an empty value moves
// every row.
TEST(TallyshiftJobs, MoveUpToTheirDay) {
    const struct {
        const char* job;
        const char* days;
        std::vector<std::string> staying;
    } cases[] = {
        {"procsiosi", "30", {}},
        {"ProcSiOsi", "", {}},
        {"proctotalhistorico", "", {}},  // nothing to keep: up to today
        {"PROCTOTALHISTORICO", "30", {"recent", "today"}},
        {"proctotalhistorico", " 5 ", {"today"}},
        {"proctotalhistorico", "-1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " keeping '" + c.days + "'");
        // A fresh Harness per case, so rows moved in one case do not alter the next.
        Harness h;
        prepareThreeDays(h);
        h.writeSettings("False", c.days);
        h.writeFifo(c.job);
        EXPECT_EQ(h.run(), 0) << h.errors();
        EXPECT_EQ(staying(h), c.staying);
    }
}

TEST_F(TallyshiftBoot, WithoutHandoffTheLastLogGoesAndNothingIsTouched) {
    // The log of an earlier run must be deleted even though this run is refused.
    Harness::writeFile(h_.registro(), "log of the last run\r\n");
    const std::string before = Harness::readFile(h_.workingDb());

    // SetUp writes no hand-off file, so the program refuses to run.
    EXPECT_EQ(h_.run(), kExitRefused);

    EXPECT_TRUE(showed("tallyshift: This program must be executed by TesselQV")) << h_.errors();
    EXPECT_FALSE(fs::exists(h_.registro()));
    // Neither the archive folder nor the database bytes may change.
    EXPECT_FALSE(fs::exists(h_.dataFolder() / "S"));
    EXPECT_EQ(Harness::readFile(h_.workingDb()), before);
}

TEST_F(TallyshiftBoot, HandoffAndPathsAreFoundWhateverTheirCaseAndSlashes) {
    // D:\<home>\DATOS\Ventas.MDB: drive dropped, backslashes, letter case of another system.
    std::string written = "D:" + (h_.home() / "DATOS" / "Ventas.MDB").string();
    for (char& c : written) {
        if (c == '/') c = '\\';
    }
    h_.writeFifo("procsiosi", written);
    // Renaming the hand-off file to upper case checks that its lookup ignores letter case too.
    fs::rename(h_.home() / "fifo", h_.home() / "FIFO");

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_TRUE(staying(h_).empty());
    EXPECT_TRUE(fs::is_directory(h_.dataFolder() / "S"));
    const support::DateTime today = daysAgo(0);
    // The month's archive is named from a four-digit year and a zero-padded month, so month 3
    // gives "03".
    EXPECT_TRUE(fs::exists(h_.archive(fmt::format("{:04}{:02}", today.year, today.month))));
}

TEST_F(TallyshiftBoot, HandoffLinesMayEndWithAnyLineBreak) {
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
        Harness h;
        h.createWorkingDb();
        h.writeSettings("False", "");
        std::string text;
        // The same seven lines writeFifo produces (database, settings, job, a blank, then user
        // lines), joined here by each line break in turn.
        for (const std::string& line :
             {h.workingDb().string(), h.settingsFile().string(), std::string("procsiosi"),
              std::string(), std::string("N"), std::string(), std::string("0")}) {
            text += line + eol;
        }
        Harness::writeFile(h.home() / "fifo", text);
        EXPECT_EQ(h.run(), 0) << h.errors();
    }
}

// Bad input ends with the start-up message and loses no row.
TEST_F(TallyshiftBoot, BadInputShowsTheMessageAndKeepsEveryRow) {
    std::string manyValues;
    for (int i = 0; i < 152; ++i)
        manyValues += i == 5 ? "True\r\n" : "0\r\n";
    const struct {
        const char* what;
        std::function<void(Harness&)> prepare;
        std::string_view message;
    } cases[] = {
        {"a hand-off file of six lines",
         [](Harness& h) {
             h.writeFifo("procsiosi");
             const std::string text = Harness::readFile(h.home() / "fifo");
             // Cutting the last three bytes drops the final "9\r\n", leaving six lines.
             Harness::writeFile(h.home() / "fifo", text.substr(0, text.size() - 3));
         },
         kMsgRefused},
        {"152 settings values",
         [&](Harness& h) {
             h.writeFifo("procsiosi");
             Harness::writeFile(h.settingsFile(), manyValues);
         },
         kMsgRefused},
        {"a database path without a folder",
         [](Harness& h) { h.writeFifo("procsiosi", "ventas.mdb"); }, kMsgRefused},
        {"a missing working database",
         [](Harness& h) { h.writeFifo("procsiosi", (h.dataFolder() / "otra.mdb").string()); },
         kMsgRefused},
        {"an unknown job", [](Harness& h) { h.writeFifo("procnada"); }, kMsgRefused},
        {"a cattle switch that is no Boolean",
         [](Harness& h) {
             h.writeFifo("procsiosi");
             // A quoted text where a Boolean is required.
             h.writeSettings("\"quizás\"", "");
         },
         kMsgRefused},
        {"days to keep out of range",
         [](Harness& h) {
             h.writeFifo("proctotalhistorico");
             h.writeSettings("False", "40000");
         },
         kMsgRefused},
        {"a missing settings file",
         [](Harness& h) {
             h.writeFifo("procsiosi");
             // A missing settings file is expected to give kMsgSettings rather than kMsgRefused.
             fs::remove(h.settingsFile());
         },
         kMsgSettings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        {
            // The block ends the database object's life before the program runs; its one row must
            // survive every refusal.
            auto db = h.createWorkingDb();
            addDatedRow(*db, "cabecera", "d_fecha", {2025, 11, 3});
        }
        h.writeSettings("False", "");
        c.prepare(h);
        EXPECT_EQ(h.run(), kExitRefused);
        // Every message is expected as kTitle, ": ", then the text.
        EXPECT_NE(h.errors().find(std::string(kTitle) + ": " + std::string(c.message)),
                  std::string::npos)
            << h.errors();
        EXPECT_EQ(countRows(h.workingDb(), "cabecera"), 1);
        // No case may create a database at the path named in the hand-off file.
        EXPECT_FALSE(fs::exists(h.dataFolder() / "otra.mdb"));
    }
}

// A service or a stale remote session leaves DISPLAY set to a display nobody serves.
TEST_F(TallyshiftBoot, ADisplayThatCannotBeOpenedRunsAsWithoutOne) {
    const std::string display = tessel::testing::unusedDisplay();
    // With an unusable display the program behaves as with none: without a hand-off file it
    // refuses with the same message.
    EXPECT_EQ(h_.run(display), kExitRefused);
    EXPECT_TRUE(showed("tallyshift: This program must be executed by TesselQV")) << h_.errors();

    h_.writeFifo("procsiosi");
    ASSERT_EQ(h_.run(display), 0) << h_.errors();
    // With a hand-off file, it must run through all ten steps and empty the table.
    EXPECT_TRUE(showed("tallyshift: step 10 of 10\n")) << h_.errors();
    EXPECT_TRUE(staying(h_).empty());
}

TEST(TallyshiftProgram, HelpTellsWhatItReadsAndDoesNothing) {
    Harness h;
    const std::string command =
        fmt::format("TALLYSHIFT_HOME='{}' '{}' --help > '{}'", h.home().string(), TALLYSHIFT_EXE,
                    (h.home() / "out.txt").string());
    // --help must exit 0 and mention the hand-off file and TALLYSHIFT_HOME, and it must not create
    // a log.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string help = Harness::readFile(h.home() / "out.txt");
    EXPECT_NE(help.find("fifo"), std::string::npos);
    EXPECT_NE(help.find("TALLYSHIFT_HOME"), std::string::npos);
    EXPECT_FALSE(fs::exists(h.registro()));
}

}  // namespace
}  // namespace tallyshift::testing
