// Adds 100,000 article-like rows of 60 columns through a keyset recordset, then finds each by
// its code and changes it, and sets both times against the sqlite3 program's own .import of
// the same rows (a CSV written here).
//   dbaccess_bench [rows] [work folder]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "dbaccess/database.h"

using dbaccess::DateTime;
using dbaccess::FieldDef;
using dbaccess::FieldType;
using dbaccess::Value;
using Clock = std::chrono::steady_clock;

namespace {

// 60 columns, in the mix of the article table: a code, texts, prices, flags, dates, counters.
std::vector<FieldDef> articleFields() {
    // Five fixed columns come first. Filler columns then cycle by i modulo 5 until there are 60 in
    // all, which makes 55 fillers: texto0, precio1, flag2, num3, tran4, and on to tran54.
    std::vector<FieldDef> f = {{"codigo", FieldType::Long},
                               {"descripcion", FieldType::Text, 40},
                               {"Euros", FieldType::Currency},
                               {"borrado", FieldType::Boolean},
                               {"alta", FieldType::Date}};
    for (int i = 0; f.size() < 60; ++i) {
        switch (i % 5) {
            case 0:
                f.push_back({fmt::format("texto{}", i), FieldType::Text, 30});
                break;
            case 1:
                f.push_back({fmt::format("precio{}", i), FieldType::Double});
                break;
            case 2:
                f.push_back({fmt::format("flag{}", i), FieldType::Boolean});
                break;
            case 3:
                f.push_back({fmt::format("num{}", i), FieldType::Long});
                break;
            default:
                f.push_back({fmt::format("tran{}", i), FieldType::Text, 10});
                break;
        }
    }
    return f;
}

Value valueFor(const FieldDef& f, int row, size_t col) {
    switch (f.type) {
        case FieldType::Long:
            // Column 0 is codigo and gets row + 1, so codes run from 1 to rows and the find pass
            // can look up each one. Other Long columns repeat every 1000 rows.
            return col == 0 ? Value(row + 1) : Value(row * 7 % 1000);
        case FieldType::Text:
            // Text columns of size 10 or less (the tran columns) are empty; the others carry the
            // row and column.
            return f.size <= 10 ? Value(std::string())
                                : Value(fmt::format("ART {} col {}", row, col));
        case FieldType::Currency:
        case FieldType::Double:
            // Currency and Double share one formula: row 5 in column 2 gives 5 × 0.25 + 2 = 3.25.
            return Value((row % 1000) * 0.25 + static_cast<double>(col));
        case FieldType::Boolean:
            return Value(row % 3 == 0);
        case FieldType::Date:
            // Month 1 to 12 and day 1 to 28 keep every date valid.
            return Value(DateTime{2025, row % 12 + 1, row % 28 + 1, 8, 30, 0});
        default:
            return Value();
    }
}

std::string csvCell(const Value& v) {
    // Booleans are written as 1 and 0. Texts and dates are quoted with inner quotes doubled, so
    // a"b is written as "a""b". Other values are written as toString gives them.
    if (v.type() == dbaccess::ValueType::Boolean) return v.toBool() ? "1" : "0";
    if (v.type() != dbaccess::ValueType::Text && v.type() != dbaccess::ValueType::Date)
        return v.toString();
    std::string s = "\"";
    for (char c : v.toString())
        s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Both databases get the same schema and the same codigo index, so both loads pay for maintaining
// that index.
void createSchema(const std::string& path, const std::vector<FieldDef>& fields) {
    auto db = dbaccess::Database::create(path);
    db->createTable({"articulo", fields});
    db->execute("create index articulo_codigo on articulo (codigo)");
}

}  // namespace

int main(int argc, char** argv) {
    // The row count comes from atoi, so an argument that is not a number gives 0 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2])
                 : std::filesystem::temp_directory_path() / "dbaccess-bench";
    // The work folder is emptied first and removed at the end, so a folder given as the second
    // argument loses its contents.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<FieldDef> fields = articleFields();

    // The reference: the sqlite3 program imports the same rows into the same schema.
    const std::string csv = (dir / "articulo.csv").string();
    {
        // This block closes the stream, flushing the CSV before sqlite3 reads it.
        std::ofstream out(csv);
        for (int r = 0; r < rows; ++r) {
            for (size_t c = 0; c < fields.size(); ++c)
                out << (c ? "," : "") << csvCell(valueFor(fields[c], r, c));
            out << '\n';
        }
    }
    const std::string importDb = (dir / "import.db").string();
    createSchema(importDb, fields);
    // Only the sqlite3 run is timed, not writing the CSV or creating the schema.
    const auto i0 = Clock::now();
    const std::string cmd =
        fmt::format("sqlite3 '{}' -cmd '.mode csv' '.import {} articulo'", importDb, csv);
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "the sqlite3 program failed: %s\n", cmd.c_str());
        return 1;
    }
    const double importTime = seconds(Clock::now() - i0);
    // Checks that every row was imported, since a partial import would make the reference time too
    // short to compare against.
    const long imported =
        dbaccess::Database::open(importDb)->openRecordset("select * from articulo")->recordCount();
    if (imported != rows) {
        std::fprintf(stderr, "the sqlite3 program imported %ld of %d rows\n", imported, rows);
        return 1;
    }

    // AddNew and Update of every row through a keyset recordset.
    const std::string path = (dir / "dbaccess.db").string();
    createSchema(path, fields);
    // The timed block includes opening the database. Its closing brace destroys the recordset and
    // then the database before the clock is read, so closing is timed too.
    const auto a0 = Clock::now();
    {
        auto db = dbaccess::Database::open(path);
        auto rs = db->openRecordset("select * from articulo");
        for (int r = 0; r < rows; ++r) {
            rs->addNew();
            for (size_t c = 0; c < fields.size(); ++c)
                rs->set(fields[c].name, valueFor(fields[c], r, c));
            rs->update();
        }
    }
    const double addTime = seconds(Clock::now() - a0);

    // FindFirst by code, Edit and Update of every row.
    const auto f0 = Clock::now();
    long found = 0;
    {
        auto db = dbaccess::Database::open(path);
        auto rs = db->openRecordset("select * from articulo");
        for (int r = 0; r < rows; ++r) {
            // Each lookup is by codigo, whose values run from 1 to rows. Rows that are not found
            // are skipped, and the count check below then fails the run.
            rs->findFirst("codigo=" + std::to_string(r + 1));
            if (rs->noMatch()) continue;
            ++found;
            rs->edit();
            // Each found row gets two changes: Euros set to 1.25 and tran4 emptied.
            rs->set("Euros", 1.25);
            rs->set("tran4", "");
            rs->update();
        }
    }
    const double findTime = seconds(Clock::now() - f0);
    if (found != rows) {
        std::fprintf(stderr, "found %ld of %d rows\n", found, rows);
        return 1;
    }

    std::printf("rows %d, columns %zu\n", rows, fields.size());
    std::printf("sqlite3 .import             %8.3f s\n", importTime);
    // Both ratios divide by the sqlite3 import time. The add pass aims at no more than 5 times
    // that time, and the find pass at no more than 10.
    std::printf("AddNew+Update               %8.3f s  ratio %.2f (aim <= 5)\n", addTime,
                addTime / importTime);
    std::printf("FindFirst+Edit+Update       %8.3f s  ratio %.2f (aim <= 10)\n", findTime,
                findTime / importTime);
    std::filesystem::remove_all(dir);
    return 0;
}
