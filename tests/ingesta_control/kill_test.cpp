// The article import killed with SIGKILL at random moments, then run again to its end: the
// database is sound and holds the same rows as after an import that was never interrupted.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "instalacion.h"
#include "support/process.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

// Number of article lines; every tenth one also carries a price range.
constexpr int kLines = 20000;

// The rows of `sql` as text lines, sorted; `skip` names a column left out (set by the clock).
std::vector<std::string> rows(const fs::path& db, const std::string& sql,
                              const std::string& skip = "") {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> out;
    // A statement that fails to prepare is reported as a test failure and gives an empty list.
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(h);
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string line;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Columns are matched by name, and only a column named skip is left out.
                if (sqlite3_column_name(st, c) == skip) continue;
                const auto* text = sqlite3_column_text(st, c);
                // NULL is written as <null> and each value is closed by |, so integrity_check's
                // single ok comes out as ok|.
                line += text ? reinterpret_cast<const char*>(text) : "<null>";
                line += '|';
            }
            out.push_back(std::move(line));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    // Sorted so the comparison ignores row order.
    std::sort(out.begin(), out.end());
    return out;
}

class ImportKill : public Instalacion {
  protected:
    void SetUp() override {
        Instalacion::SetUp();
        // Each layout line names a field with its first and last column, matching the widths of
        // the format below: COD 1-6, PLU 7-10, MOS 11-12, PRC 13-19, TXT 20-39, FAM 40-43, TRM1
        // 44-49, PRC1 50-56.
        escribir(etc / "fart.dat.fia",
                 "1\r\n\"COD\",\"\",1,6,0\r\n\"PLU\",\"\",7,10,0\r\n\"MOS\",\"\",11,12,0\r\n"
                 "\"PRC\",\"\",13,19,0\r\n\"TXT\",\"\",20,39,0\r\n\"FAM\",\"\",40,43,0\r\n"
                 "\"TRM1\",\"\",44,49,0\r\n\"PRC1\",\"\",50,56,0\r\n");
        std::string data;
        for (int i = 0; i < kLines; ++i) {
            const int ranges = i % 10 == 0 ? 1 : 0;
            // For i = 10 the fields are 000011, 0011, 01, 0000371, ARTICULO 10 padded to 20, 0011,
            // then the range 000500 and 0000011. Lines whose i is not a multiple of 10 have zeros
            // in the range fields.
            data +=
                fmt::format("{:06}{:04}{:02}{:07}{:<20}{:04}{:06}{:07}\r\n", i + 1, i % 9999 + 1,
                            i % 2 + 1, (i * 37) % 100000 + 1, fmt::format("ARTICULO {}", i),
                            i % 50 + 1, ranges * 500, ranges * (i % 900 + 1));
        }
        escribir(files / "fart.dat", data);
    }

    fs::path database(const std::string& name) {
        const fs::path db = raiz / name;
        // Each database is created by the program's initdb and then given the same two seccion
        // rows, so reference and killed start alike.
        EXPECT_EQ(support::runAndWait(INGESTA_COMMAND, {"initdb", db.string()}), 0);
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h,
                     "insert into seccion (codi_ident, secc_maqui, borrado) values (1, 1, 0);"
                     "insert into seccion (codi_ident, secc_maqui, borrado) values (2, 2, 0);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return db;
    }

    support::Process import(const fs::path& db) {
        // Every run gets the same arguments, so the killed and reference imports differ only in
        // their database.
        return support::Process::start(INGESTA_COMMAND,
                                       {"--ntq", ntq.string(), "--files", files.string(), "--base",
                                        db.string(), "--quiet", "import", "fart.dat"});
    }
};

// The test clears DISPLAY and WAYLAND_DISPLAY, so each import it starts gets no display variables.
TEST_F(ImportKill, KilledAtRandomMomentsThenRunAgainGivesTheRowsOfAnUninterruptedImport) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    using Clock = std::chrono::steady_clock;
    // The uninterrupted import gives both the reference rows and the duration that scales the kill
    // moments.
    const fs::path reference = database("reference.db");
    const auto start = Clock::now();
    ASSERT_EQ(import(reference).wait(), 0);
    const auto whole = Clock::now() - start;

    // The moments fall inside the time a whole import takes on this machine.
    const fs::path killed = database("killed.db");
    // The seed is fixed, so on every run the four kill moments are the same fractions, between
    // 0.05 and 0.9, of the measured import time.
    std::mt19937 random(16);
    std::uniform_real_distribution<double> moment(0.05, 0.9);
    int interrupted = 0;
    for (int kill = 0; kill < 4; ++kill) {
        // Each run reuses killed.db as the previous kill left it.
        auto program = import(killed);
        std::this_thread::sleep_for(whole * moment(random));
        ::kill(program.pid(), SIGKILL);
        // A wait() result of 128 + SIGKILL counts as interrupted; a run that finished before its
        // kill does not.
        interrupted += program.wait() == 128 + SIGKILL;
    }
    EXPECT_GT(interrupted, 0) << "every import ended before its kill";
    // The last run has to finish on whatever the kills left behind.
    ASSERT_EQ(import(killed).wait(), 0);

    EXPECT_EQ(rows(killed, "pragma integrity_check"), std::vector<std::string>{"ok|"});
    // PRC3 is the moment of the last price change.
    const std::vector<std::string> articles = rows(killed, "select * from articulo", "PRC3");
    EXPECT_EQ(articles.size(), static_cast<std::size_t>(kLines));
    // Compared sorted and without PRC3, whose clock value differs between runs.
    EXPECT_TRUE(articles == rows(reference, "select * from articulo", "PRC3"));
    // The other tables the import fills must match the reference exactly.
    for (const char* table : {"tramos", "teclas", "fam_code"}) {
        SCOPED_TRACE(table);
        const std::string sql = fmt::format("select * from {}", table);
        EXPECT_TRUE(rows(killed, sql) == rows(reference, sql));
    }
}

}  // namespace
}  // namespace ingesta::test
