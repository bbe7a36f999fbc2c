// Writes a working database with the management schema and `rows` ticket lines spread evenly
// over the twelve months of 2025, for the archiver's benchmark.
//   tallyshift_bench_gen <database> <rows>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "schema/schema.h"

namespace {

// SQLITE_DONE and SQLITE_ROW pass as well as SQLITE_OK, so step results can go through the same
// check; any other code prints the message and ends the process.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The columns the benchmark fills; the others stay Null, as in rows of an older scale.
constexpr const char* kInsert =
    "insert into tickets (DATE, HOUR, NUMBAL, VENDOR, NUME, NUMLIN, SECC, PLU, CODE, ITEM, "
    "PRICE, AMOUNT, WEIGHT, UNITS, IVA, TIPOPAGO, d_fecha, d_hora, ivapercent, cliente, "
    "importe_bruto) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

void insertTickets(sqlite3* db, long rows) {
    // All inserts run in one transaction, committed at the end; a failure exits before the commit.
    check(db, sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), "begin");
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr), "prepare");
    // Rounding up keeps every row inside the year: with 1000 rows perDay is 3, and the last row,
    // 999, falls on day 333.
    const long perDay = rows / 365 + 1;
    for (long i = 0; i < rows; ++i) {
        const int dayOfYear = static_cast<int>(i / perDay);
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int month = 0, day = dayOfYear;
        // Walks the non-leap 2025 months: day of year 40 gives 40 - 31 = 9 in month 1, written as
        // 2025-02-10.
        while (day >= kDays[month])
            day -= kDays[month++];
        char date[32], hour[16], code[16];
        std::snprintf(date, sizeof date, "2025-%02d-%02d 00:00:00", month + 1, day + 1);
        // Hours run 08 to 19 and minutes 00 to 59, both taken from the row index.
        std::snprintf(hour, sizeof hour, "%02ld:%02ld", 8 + i % 12, i % 60);
        // The modulus keeps the code within six digits.
        std::snprintf(code, sizeof code, "%06ld", i % 999983);
        int c = 1;
        // Length 10 binds only the 2025-MM-DD part for DATE; d_fecha and d_hora below get the full
        // timestamp text.
        sqlite3_bind_text(st, c++, date, 10, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, hour, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, c++, static_cast<int>(i % 8) + 1);
        sqlite3_bind_text(st, c++, "03", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, c++, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, c++, "01", -1, SQLITE_STATIC);
        // PLU is the code without its first digit.
        sqlite3_bind_text(st, c++, code + 1, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, "MANZANA GOLDEN", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, c++, 1.99);
        sqlite3_bind_double(st, c++, 2.35 + (i % 100) / 10.0);
        sqlite3_bind_double(st, c++, 1.18);
        sqlite3_bind_double(st, c++, 0);
        sqlite3_bind_int(st, c++, 2);
        sqlite3_bind_int(st, c++, 1);
        sqlite3_bind_text(st, c++, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, c++, 10);
        sqlite3_bind_double(st, c++, static_cast<double>(i % 500));
        sqlite3_bind_double(st, c++, 2.35);
        check(db, sqlite3_step(st), "insert");
        // Reset lets the one prepared statement serve every row; the next bindings replace these.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), "commit");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <database> <rows>\n", argv[0]);
        return 2;
    }
    // The schema is created through the schema library and closed, then reopened here with plain
    // SQLite for the bulk inserts.
    schema::createManagementDatabase(argv[1])->close();
    sqlite3* db = nullptr;
    check(db, sqlite3_open(argv[1], &db), "open");
    // atol yields 0 for text that is not a number, and then no rows are written.
    insertTickets(db, std::atol(argv[2]));
    sqlite3_close(db);
    return 0;
}
