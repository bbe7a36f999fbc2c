#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dbaccess/database.h"
#include "support/dates.h"

namespace tallyshift::testing {

// A program folder of its own (TALLYSHIFT_HOME) with a working database folder inside, and the
// means to run the real program there.
class Harness {
  public:
    Harness();
    ~Harness();

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path dataFolder() const { return home_ / "datos"; }
    std::filesystem::path workingDb() const { return dataFolder() / "ventas.mdb"; }
    std::filesystem::path settingsFile() const { return home_ / "tesseltouch.ini"; }
    std::filesystem::path archive(const std::string& yyyymm) const {
        return dataFolder() / "S" / (yyyymm + ".mdb");
    }
    std::filesystem::path registro() const { return home_ / "registro.txt"; }

    // Creates the working database with the management schema.
    std::unique_ptr<dbaccess::Database> createWorkingDb();
    // The hand-off file: `db` and the settings file, the job, then the four lines of a user.
    void writeFifo(const std::string& job, const std::string& db = "");
    // A settings file of 100 values, value 5 `cattle` and value 76 `days`.
    void writeSettings(const std::string& cattle, const std::string& days);
    // Writes `bytes` as they are.
    static void writeFile(const std::filesystem::path& path, const std::string& bytes);
    static std::string readFile(const std::filesystem::path& path);

    // Runs the program with TALLYSHIFT_HOME set and no display, or with DISPLAY set to
    // `display`; returns its exit status (128 + the signal that ended it) and keeps what it wrote
    // to standard error.
    int run(const std::string& display = "");
    const std::string& errors() const { return errors_; }

    // The lines of registro.txt, decoded from Windows-1252.
    std::vector<std::string> registroLines() const;

  private:
    std::filesystem::path home_;
    std::string errors_;
};

// Adds one row to `table` with `dateColumn` = `when` and the given texts in the other fields.
void addDatedRow(dbaccess::Database& db, const std::string& table, const std::string& dateColumn,
                 const support::DateTime& when,
                 const std::vector<std::pair<std::string, dbaccess::Value>>& more = {});
// Adds a client row.
void addClient(dbaccess::Database& db, double code, const std::string& name);

// The number of rows of `table` in the database file `path`.
long countRows(const std::filesystem::path& path, const std::string& table);
// The values of `column` of every row of `table`, as text, in table order.
std::vector<std::string> columnValues(const std::filesystem::path& path, const std::string& table,
                                      const std::string& column);

// Today, `days` days ago (negative: ahead), at `hour` o'clock.
support::DateTime daysAgo(int days, int hour = 0);

}  // namespace tallyshift::testing
