// The copy engine, seen through the real program: what reaches which archive, what stays in the
// working database and what the log says.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dbaccess/database.h"
#include "harness.h"
#include "tallyshift/archive_tables.h"

namespace tallyshift::testing {
namespace {

using support::DateTime;

// Before each test the fixture gives a fresh harness, writes the settings with the cattle switch
// "False" and writes the fifo job. The working database stays open in db_ so the test can add
// rows. Each test must therefore call closeDb before h_.run().
class TallyshiftMove : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = h_.createWorkingDb();
        h_.writeSettings("False", "");
        h_.writeFifo("procsiosi");
    }
    // Commits and closes the working database so the program sees every row.
    void closeDb() { db_.reset(); }

    // Declared before db_, so db_ is destroyed first and the working database closes before the
    // harness goes away.
    Harness h_;
    std::unique_ptr<dbaccess::Database> db_;
};

// Lists only the file names, sorted so that the comparison does not depend on the order the
// directory iteration returns.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Checks that the archive holds exactly the tables of archiveTables(cattle), in the same order.
// Each table must also have its fields in the defined order. The ASSERT on the count comes first
// so that the index loop cannot read past the end of names.
void expectAllArchiveTables(const std::filesystem::path& path, bool cattle) {
    auto archive = dbaccess::Database::open(path.string());
    const auto expected = archiveTables(cattle);
    const auto names = archive->tableNames();
    ASSERT_EQ(names.size(), expected.size()) << path;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(names[i], expected[i].name);
        std::vector<std::string> wanted;
        for (const auto& f : expected[i].fields)
            wanted.push_back(f.name);
        EXPECT_EQ(archive->fieldNames(names[i]), wanted) << names[i];
    }
}

// GTVacuno keeps its day as a text.
void addCattleRow(dbaccess::Database& db, const std::string& day, int ficha) {
    // Goes through a recordset with addNew, set and update. Fecha is stored exactly as the text
    // given, so a test can feed any form of the day.
    auto rs = db.openRecordset("select * from GTVacuno");
    rs->addNew();
    rs->set("Fecha", day);
    rs->set("Ficha", ficha);
    rs->update();
}

// Rows of 30 Oct, 2 Nov and 3 Nov must split into the archives 202510 and 202511. Both files get
// the full table set, and the working table is left empty.
TEST_F(TallyshiftMove, RowsGoToTheArchiveOfTheirMonthCreatedWithEveryTable) {
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 10, 30}, {{"NUME", "1"}});
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 11, 2}, {{"NUME", "2"}});
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 11, 3}, {{"NUME", "3"}});
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202510"), "cabecera", "NUME"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(columnValues(h_.archive("202511"), "cabecera", "NUME"),
              (std::vector<std::string>{"2", "3"}));
    expectAllArchiveTables(h_.archive("202510"), false);
    expectAllArchiveTables(h_.archive("202511"), false);
    EXPECT_EQ(countRows(h_.workingDb(), "cabecera"), 0);
    const auto lines = h_.registroLines();
    // Checked before lines[1] is read. The second log line is the row count of the cabecera
    // selection, padded to six digits.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "número de registros:000003");
}

// Archives are keyed by year and month together. November 2024 and November 2025 must not share a
// file.
TEST_F(TallyshiftMove, TheSameMonthOfTwoYearsGoesToTwoArchives) {
    addDatedRow(*db_, "gtarti", "fecha", {2024, 11, 28}, {{"plu", 1}});
    addDatedRow(*db_, "gtarti", "fecha", {2025, 11, 2}, {{"plu", 2}});
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202411"), "gtarti", "plu"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(columnValues(h_.archive("202511"), "gtarti", "plu"), (std::vector<std::string>{"2"}));
}

TEST_F(TallyshiftMove, EmptyRangeLogsTheQueriesAndPutsTheClientsInTheUnnamedArchive) {
    // "#TRUE#" turns the cattle switch on, so the GTVacuno query is logged and the archive gets
    // the cattle table set.
    h_.writeSettings("#TRUE#", "");
    addDatedRow(*db_, "tickets", "d_fecha", daysAgo(-3));  // after today: not selected
    addClient(*db_, 7, "Ana");
    addClient(*db_, 8, "Luis");
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    const DateTime today = daysAgo(0);
    // The upper bound is today, written month first inside # marks. For example, 3 Nov 2025 gives
    // #11/03/2025#.
    const std::string upper =
        fmt::format("#{:02}/{:02}/{:04}#", today.month, today.day, today.year);
    std::string expected;
    // Each dated table logs one query, in this order, with its column in upper case and a fixed
    // lower bound of 01/01/2000. No count line follows these queries here, where none of them
    // selects a row.
    for (const auto& [table, column] :
         std::vector<std::pair<std::string, std::string>>{{"cabecera", "D_FECHA"},
                                                          {"gtarti", "FECHA"},
                                                          {"gthora", "FECHA"},
                                                          {"gtInfVen", "FECHA"},
                                                          {"gtsecs", "FECHA"},
                                                          {"gtvend", "FECHA"},
                                                          {"tickets", "D_FECHA"}}) {
        expected += fmt::format(
            "SELECT * FROM {0} WHERE {1} >= #01/01/2000# AND {1} <= {2} "
            "ORDER BY {1}\r\n",
            table, column, upper);
    }
    // The client query has no date condition and is followed by its count of 2. The GTVacuno query
    // comes last and has no space before >= or <=.
    expected += "SELECT * FROM cliente\r\nn\xFAmero de registros:000002\r\n";
    expected += fmt::format(
        "SELECT * FROM GTVacuno WHERE FECHA>= #01/01/2000# AND FECHA<= {} "
        "ORDER BY FECHA\r\n",
        upper);
    EXPECT_EQ(Harness::readFile(h_.registro()), expected);
    EXPECT_EQ(columnValues(h_.archive(""), "Cliente", "nom_cli"),
              (std::vector<std::string>{"Ana", "Luis"}));
    expectAllArchiveTables(h_.archive(""), true);
    // The ticket dated three days ahead lies past the upper bound, so it stays in the working
    // database.
    EXPECT_EQ(countRows(h_.workingDb(), "tickets"), 1);
}

// With the switch off, GTVacuno is neither moved nor defined in the archive. The progress lines on
// the error stream count from step 0 to step 10, and no "of 11" appears anywhere.
TEST_F(TallyshiftMove, CattleSwitchOffLeavesGTVacunoAloneAndTheBarRunsToTen) {
    addCattleRow(*db_, "2025-11-03", 12);
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 3});
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    expectAllArchiveTables(h_.archive("202511"), false);
    EXPECT_EQ(countRows(h_.workingDb(), "GTVacuno"), 1);
    EXPECT_NE(h_.errors().find("tallyshift: step 0 of 10\n"), std::string::npos) << h_.errors();
    EXPECT_NE(h_.errors().find("tallyshift: step 10 of 10\n"), std::string::npos);
    EXPECT_EQ(h_.errors().find("of 11"), std::string::npos);
}

TEST_F(TallyshiftMove, CattleSwitchOnMovesGTVacunoAndTheBarRunsToEleven) {
    // "1" also reads as on. The cattle table adds an eleventh step to the bar.
    h_.writeSettings("1", "");
    addCattleRow(*db_, "2025-11-03", 12);
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202511"), "GTVacuno", "Ficha"),
              (std::vector<std::string>{"12"}));
    EXPECT_EQ(countRows(h_.workingDb(), "GTVacuno"), 0);
    EXPECT_NE(h_.errors().find("tallyshift: step 11 of 11\n"), std::string::npos) << h_.errors();
}

// GTVacuno keeps its day as a text, in either form the application writes.
TEST_F(TallyshiftMove, CattleDaysOfBothFormsGoToTheArchiveOfTheirMonth) {
    // Days written as yyyy-mm-dd and as dd/mm/yyyy are both read. "3/11/2025", with a one-digit
    // day, is not read and stays in the working database. The five rows read go to 202510 (one
    // row), 202511 (two) and 202512 (two).
    h_.writeSettings("1", "");
    const struct {
        const char* day;
        int ficha;
    } rows[] = {
        {"2025-11-03", 2}, {"01/12/2025", 4}, {"28/10/2025", 1},
        {"03/11/2025", 3}, {"2025-12-01", 5}, {"3/11/2025", 6},  // a form not read: stays
    };
    for (const auto& r : rows)
        addCattleRow(*db_, r.day, r.ficha);
    addCattleRow(*db_, support::formatDate(daysAgo(-3)), 7);  // after today
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202510"), "GTVacuno", "Ficha"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(columnValues(h_.archive("202511"), "GTVacuno", "Fecha"),
              (std::vector<std::string>{"2025-11-03", "03/11/2025"}));
    EXPECT_EQ(columnValues(h_.archive("202512"), "GTVacuno", "Ficha"),
              (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(columnValues(h_.workingDb(), "GTVacuno", "Ficha"),
              (std::vector<std::string>{"6", "7"}));
    const auto lines = h_.registroLines();
    ASSERT_GE(lines.size(), 2u);
    // Only the start of the query is compared, because its upper date is today's. The last line
    // counts the 5 GTVacuno rows that moved.
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 42), "SELECT * FROM GTVacuno WHERE FECHA>= #01/0");
    EXPECT_EQ(lines.back(), "número de registros:000005");
}

// Tickets of October and November make 202511 the newest archive. Its Cliente table must end up
// holding only the five working clients, with the three older ones replaced. 202510 gets no
// clients, and the working table keeps all five.
TEST_F(TallyshiftMove, ClientsReplaceTheClientTableOfTheNewestArchiveAndStayInPlace) {
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 10, 1});
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 1});
    for (int i = 1; i <= 5; ++i)
        addClient(*db_, i, "cliente " + std::to_string(i));
    closeDb();
    {
        // The archive folder must exist before Database::create can place the file in it. The
        // block closes `old` before the program runs.
        std::filesystem::create_directory(h_.dataFolder() / "S");
        auto old = dbaccess::Database::create(h_.archive("202511").string());
        for (const auto& t : archiveTables(false))
            old->createTable(t);
        for (int i = 0; i < 3; ++i)
            addClient(*old, 90 + i, "antiguo");
    }

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202511"), "Cliente", "cod_cli"),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(countRows(h_.archive("202510"), "Cliente"), 0);
    EXPECT_EQ(countRows(h_.workingDb(), "cliente"), 5);
}

// An installation copied over from another system: a month's archive stays one file.
TEST_F(TallyshiftMove, ArchiveFolderAndFileAreFoundWhateverTheirCase) {
    // The existing folder is lower case "s" and the file is "202511.MDB". The run must write into
    // them rather than create "S" beside them, which would matter on a case-sensitive file system.
    // The old row stays ahead of the appended new one.
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 11, 3}, {{"NUME", "new"}});
    closeDb();
    const auto folder = h_.dataFolder() / "s";
    std::filesystem::create_directory(folder);
    {
        auto old = dbaccess::Database::create((folder / "202511.MDB").string());
        for (const auto& t : archiveTables(false))
            old->createTable(t);
        addDatedRow(*old, "cabecera", "d_fecha", {2025, 11, 1}, {{"NUME", "old"}});
    }

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_FALSE(std::filesystem::exists(h_.dataFolder() / "S"));
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"202511.MDB"});
    EXPECT_EQ(columnValues(folder / "202511.MDB", "cabecera", "NUME"),
              (std::vector<std::string>{"old", "new"}));
}

// A run that cannot reach its archive keeps its rows; the other runs go on.
TEST_F(TallyshiftMove, ArchiveFolderThatIsAFileKeepsEveryRow) {
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 10, 30});
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 2});
    closeDb();
    // A plain file takes the place of the archive folder, so no archive can be opened. Both runs
    // keep their rows, and each run is logged with its archive name in lower case, its table and
    // its count.
    Harness::writeFile(h_.dataFolder() / "S", "not a folder");

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(countRows(h_.workingDb(), "cabecera"), 1);
    EXPECT_EQ(countRows(h_.workingDb(), "tickets"), 1);
    const std::string log = Harness::readFile(h_.registro());
    EXPECT_NE(log.find("registros no copiados a 202510.mdb (cabecera):000001"), std::string::npos)
        << log;
    EXPECT_NE(log.find("registros no copiados a 202511.mdb (tickets):000001"), std::string::npos);
}

// Tickets is rebuilt with only two columns. Copying by the archive's field names fails for it, so
// its row stays and is logged. Cabecera still moves in the same run.
TEST_F(TallyshiftMove, WorkingTableWithoutAnArchiveFieldKeepsItsRows) {
    addDatedRow(*db_, "cabecera", "d_fecha", {2025, 11, 2});
    db_->execute("drop table tickets");
    db_->execute("create table tickets (NUME varchar(20), d_fecha datetime)");
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 2}, {{"NUME", "7"}});
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(countRows(h_.workingDb(), "cabecera"), 0);
    EXPECT_EQ(countRows(h_.workingDb(), "tickets"), 1);
    EXPECT_EQ(countRows(h_.archive("202511"), "tickets"), 0);
    EXPECT_NE(Harness::readFile(h_.registro()).find("(tickets):000001"), std::string::npos);
}

// A value that does not fit the archive half-way through a run: the rows written before it are
// taken out of the archive again, and the whole run stays in the working database.
TEST_F(TallyshiftMove, RunThatFailsHalfWayLeavesNeitherArchiveRowsNorLostRows) {
    // Every field of the archive table, clienteT wider than the archive's 15 characters.
    db_->execute("drop table tickets");
    // Index 1 of the archive set is the tickets definition. Widening clienteT to 40 lets the
    // working table hold the 26-character value that the archive's 15 cannot take.
    dbaccess::TableDef wide = archiveTables(false)[1];
    for (auto& f : wide.fields) {
        if (f.name == "clienteT") f.size = 40;
    }
    db_->createTable(wide);
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 1}, {{"NUME", "1"}});
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 2}, {{"NUME", "2"}});
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 11, 3},
                {{"NUME", "3"}, {"clienteT", "a name of twenty-six chars"}});
    addDatedRow(*db_, "tickets", "d_fecha", {2025, 12, 1}, {{"NUME", "4"}});
    closeDb();

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    // The November run writes rows 1 and 2, fails on row 3 and is undone whole: the archive has
    // none of its rows and the working database keeps all three. The December run is separate and
    // still moves row 4.
    EXPECT_EQ(countRows(h_.archive("202511"), "tickets"), 0);
    EXPECT_EQ(columnValues(h_.workingDb(), "tickets", "NUME"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(columnValues(h_.archive("202512"), "tickets", "NUME"),
              (std::vector<std::string>{"4"}));
    EXPECT_NE(Harness::readFile(h_.registro()).find("202511.mdb (tickets):000003"),
              std::string::npos);
}

TEST_F(TallyshiftMove, RowsAppendToAnExistingArchive) {
    addDatedRow(*db_, "gthora", "FECHA", {2025, 11, 2}, {{"TIQUET", 1}});
    closeDb();
    ASSERT_EQ(h_.run(), 0) << h_.errors();
    {
        // The reopened working database closes at the end of the block, so the second run sees the
        // new row.
        auto db = dbaccess::Database::open(h_.workingDb().string());
        addDatedRow(*db, "gthora", "FECHA", {2025, 11, 5}, {{"TIQUET", 2}});
    }

    ASSERT_EQ(h_.run(), 0) << h_.errors();

    EXPECT_EQ(columnValues(h_.archive("202511"), "gthora", "TIQUET"),
              (std::vector<std::string>{"1", "2"}));
}

// Every ticket is dated in October 2025, so all of them fall in one run and the archive 202510.
void addTicket(dbaccess::Database& db, int day, const std::string& nume) {
    addDatedRow(db, "tickets", "d_fecha", {2025, 10, day}, {{"NUME", nume}});
}

// What a move killed between the archive's commit and the working database's delete leaves
// behind: the archive holds the run and its note; the working database still holds the run's
// rows when its delete had not committed, and no longer when it had (the kill came just before
// the note was taken out). Either way the next move archives each row once.
TEST(TallyshiftKilledRun, NotedRunIsFinishedByTheNextMoveWithoutArchivingItTwice) {
    // The first run archives tickets 1 to 3 normally. The test then rebuilds what a kill would
    // leave: it optionally puts the three rows back in the working table and adds ticket 4. It
    // also writes a note in the archive naming tickets with 0 and 3, where 3 matches the rows
    // already archived. The second run must finish that run without copying 1 to 3 again.
    for (bool rowsStillThere : {true, false}) {
        SCOPED_TRACE(rowsStillThere ? "delete not committed" : "delete committed");
        // Each case gets its own harness, so the two passes share no files.
        Harness h;
        h.writeSettings("False", "");
        h.writeFifo("procsiosi");
        auto db = h.createWorkingDb();
        for (int i = 1; i <= 3; ++i)
            addTicket(*db, i, std::to_string(i));
        db.reset();
        ASSERT_EQ(h.run(), 0) << h.errors();

        db = dbaccess::Database::open(h.workingDb().string());
        if (rowsStillThere) {
            for (int i = 1; i <= 3; ++i)
                addTicket(*db, i, std::to_string(i));
        }
        addTicket(*db, 9, "4");  // sold since
        db.reset();
        auto archive = dbaccess::Database::open(h.archive("202510").string());
        archive->execute(
            "create table tallyshift_pendientes (tabla text, antes integer, filas integer)");
        archive->execute("insert into tallyshift_pendientes values ('tickets', 0, 3)");
        archive.reset();

        ASSERT_EQ(h.run(), 0) << h.errors();
        EXPECT_EQ(columnValues(h.archive("202510"), "tickets", "NUME"),
                  (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(countRows(h.workingDb(), "tickets"), 0);
        // The exact table list would fail if the tallyshift_pendientes table were still there.
        expectAllArchiveTables(h.archive("202510"), false);  // the note is gone
    }
}

TEST_F(TallyshiftMove, ArchiveLeftHalfDefinedByAKilledMoveIsDefinedAfresh) {
    addTicket(*db_, 1, "1");
    closeDb();
    // A stub ".nuevo" file, holding only the text a SQLite file starts with, sits beside where the
    // archive goes. The run must define the archive completely and remove the stub.
    const std::filesystem::path leftover = h_.archive("202510").string() + ".nuevo";
    std::filesystem::create_directories(leftover.parent_path());
    Harness::writeFile(leftover, "SQLite format 3");

    ASSERT_EQ(h_.run(), 0) << h_.errors();
    expectAllArchiveTables(h_.archive("202510"), false);
    EXPECT_EQ(columnValues(h_.archive("202510"), "tickets", "NUME"), std::vector<std::string>{"1"});
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

}  // namespace
}  // namespace tallyshift::testing
