// The archiver killed with SIGKILL at random moments of a long move, then run again to its end:
// every row is exactly once either in the working database or in the archive of its month.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "harness.h"
#include "support/process.h"

namespace tallyshift::testing {
namespace {

namespace fs = std::filesystem;

constexpr long kRows = 200000;
constexpr int kMonths = 6;

class Sqlite {
  public:
    explicit Sqlite(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~Sqlite() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << error;
            sqlite3_free(error);
        }
    }
    // The first column of every row of `sql`, as text.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return values;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(st);
        return values;
    }
    sqlite3* get() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Ticket lines numbered 0 to kRows - 1 in NUME, spread over the first kMonths months of 2025.
void fillTickets(const fs::path& db) {
    Sqlite sql(db);
    sql.exec("begin");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(sql.get(),
                       "insert into tickets (NUME, ITEM, PRICE, d_fecha) values (?, ?, ?, ?)", -1,
                       &st, nullptr);
    for (long i = 0; i < kRows; ++i) {
        const long day = i * (kMonths * 28) / kRows;
        const std::string date =
            fmt::format("2025-{:02}-{:02} 00:00:00", day / 28 + 1, day % 28 + 1);
        const std::string nume = std::to_string(i);
        sqlite3_bind_text(st, 1, nume.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "MANZANA GOLDEN", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 1.99);
        sqlite3_bind_text(st, 4, date.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(sql.get());
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sql.exec("commit");
}

// How many times each NUME is held by `table` of the database `db`, added to `seen`; the
// database must pass the engine's own check.
void countNumbers(const fs::path& db, std::map<std::string, int>& seen) {
    Sqlite sql(db);
    EXPECT_EQ(sql.column("pragma integrity_check"), std::vector<std::string>{"ok"}) << db;
    for (const std::string& nume : sql.column("select NUME from tickets"))
        ++seen[nume];
}

TEST(TallyshiftKill, KilledAtRandomMomentsThenRunAgainEveryRowIsOnceInTheWorkingDbOrItsArchive) {
    Harness h;
    h.createWorkingDb()->close();
    fillTickets(h.workingDb());
    h.writeSettings("False", "");
    h.writeFifo("procsiosi");

    ::setenv("TALLYSHIFT_HOME", h.home().c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> moment(50, 2500);
    int interrupted = 0;
    for (int kill = 0; kill < 5; ++kill) {
        auto program = support::Process::start(TALLYSHIFT_EXE);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(program.pid(), SIGKILL);
        interrupted += program.wait() == 128 + SIGKILL;
    }
    EXPECT_GT(interrupted, 0) << "every move ended before its kill";
    ASSERT_EQ(h.run(), 0) << h.errors();

    std::map<std::string, int> seen;
    countNumbers(h.workingDb(), seen);
    for (const auto& entry : fs::directory_iterator(h.dataFolder() / "S"))
        countNumbers(entry.path(), seen);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRows));
    long twice = 0;
    for (const auto& [nume, times] : seen)
        twice += times > 1;
    EXPECT_EQ(twice, 0) << "rows found more than once";
    // A finished move leaves nothing dated up to today behind.
    EXPECT_EQ(countRows(h.workingDb(), "tickets"), 0);
}

}  // namespace
}  // namespace tallyshift::testing
