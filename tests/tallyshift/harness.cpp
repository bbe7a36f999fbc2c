/*
 * Each Harness owns a fresh folder, used as TALLYSHIFT_HOME, with a "datos" data folder inside.
 * Its helpers write the hand-off and settings files in the CR LF layout the tests expect. It runs
 * the real executable through the shell with a controlled environment and keeps what it wrote to
 * standard error. Free functions add rows to database files, read them back and compute dates
 * relative to today. The folder and everything in it is removed when the Harness is destroyed.
 */
#include "harness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "schema/schema.h"
#include "support/codepage.h"

namespace tallyshift::testing {
namespace fs = std::filesystem;

Harness::Harness() {
    std::random_device random;
    // The random suffix, padded to eight hex digits, keeps Harness objects in one process apart,
    // such as those made in test loops.
    home_ = fs::temp_directory_path() / fmt::format("tallyshift-{}-{:08x}", ::getpid(), random());
    fs::create_directories(dataFolder());
}

Harness::~Harness() {
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

std::unique_ptr<dbaccess::Database> Harness::createWorkingDb() {
    return schema::createManagementDatabase(workingDb().string());
}

void Harness::writeFifo(const std::string& job, const std::string& db) {
    // An empty `db` stands for the working database.
    const std::string dbLine = db.empty() ? workingDb().string() : db;
    // Seven CR LF lines: database, settings file, job, an empty line, then "Y", "maria" and "9".
    writeFile(home_ / "fifo", fmt::format("{}\r\n{}\r\n{}\r\n\r\nY\r\nmaria\r\n9\r\n", dbLine,
                                          settingsFile().string(), job));
}

void Harness::writeSettings(const std::string& cattle, const std::string& days) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        const std::string value = i == 5 ? cattle : i == 76 ? days : fmt::format("\"v{}\"", i);
        text += value + (i % 4 == 3 ? "\r\n" : ",");
    }
    writeFile(settingsFile(), text);
}

void Harness::writeFile(const fs::path& path, const std::string& bytes) {
    // trunc replaces whatever the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Harness::readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the first iterator from being parsed as a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Harness::run(const std::string& display) {
    const fs::path err = home_ / "stderr.txt";
    // A display is always one a person would see: no platform of Qt's own choosing.
    const std::string environment =
        display.empty()
            ? "-u DISPLAY -u WAYLAND_DISPLAY"
            : fmt::format("-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY='{}'", display);
    const std::string command =
        fmt::format("env {} TALLYSHIFT_HOME='{}' '{}' 2>'{}' </dev/null", environment,
                    home_.string(), TALLYSHIFT_EXE, err.string());
    const int status = std::system(command.c_str());
    errors_ = readFile(err);
    fs::remove(err);
    // A normal exit gives its code; death by a signal gives 128 plus the signal, as the process
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Harness::registroLines() const {
    // Splits on CR LF after decoding, so "a\r\nb\r\n" gives {"a", "b"}; text after the last CR LF
    // fails the test and is dropped.
    const std::string text = support::CodePage::named("Windows-1252").decode(readFile(registro()));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "line without CR LF in registro.txt";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

void addDatedRow(dbaccess::Database& db, const std::string& table, const std::string& dateColumn,
                 const support::DateTime& when,
                 const std::vector<std::pair<std::string, dbaccess::Value>>& more) {
    auto rs = db.openRecordset("select * from " + table);
    // addNew, the sets and then update append exactly one row.
    rs->addNew();
    rs->set(dateColumn, when);
    for (const auto& [name, value] : more)
        rs->set(name, value);
    rs->update();
}

void addClient(dbaccess::Database& db, double code, const std::string& name) {
    auto rs = db.openRecordset("select * from cliente");
    rs->addNew();
    rs->set("cod_cli", code);
    rs->set("nom_cli", name);
    rs->update();
}

long countRows(const fs::path& path, const std::string& table) {
    auto db = dbaccess::Database::open(path.string());
    return db->openRecordset("select * from " + table)->recordCount();
}

std::vector<std::string> columnValues(const fs::path& path, const std::string& table,
                                      const std::string& column) {
    auto db = dbaccess::Database::open(path.string());
    auto rs = db->openRecordset("select * from " + table);
    std::vector<std::string> values;
    for (; !rs->eof(); rs->moveNext())
        values.push_back(rs->get(column).toString());
    return values;
}

support::DateTime daysAgo(int days, int hour) {
    using namespace std::chrono;
    const support::DateTime now = support::DateTime::now();
    const sys_days today =
        year_month_day{year{now.year}, month{unsigned(now.month)}, day{unsigned(now.day)}};
    // Calendar arithmetic on sys_days crosses month and year ends; a negative `days` moves
    // forward.
    const year_month_day then{today - std::chrono::days{days}};
    return {int(then.year()), int(unsigned(then.month())), int(unsigned(then.day())), hour};
}

}  // namespace tallyshift::testing
