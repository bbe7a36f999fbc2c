#include "tallyshift/move_history.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "support/runtime_error.h"
#include "tallyshift/copy_run.h"
#include "tallyshift/describe.h"
#include "tallyshift/history_tables.h"

namespace tallyshift {
namespace {

const support::DateTime kLowerLimit{2000, 1, 1};

support::DateTime dayOnly(const support::DateTime& t) {
    return {t.year, t.month, t.day};
}

// "#mm/01/yyyy#" of the month after `yyyymm`.
std::string firstDayAfter(const std::string& yyyymm) {
    int year = std::stoi(yyyymm.substr(0, 4));
    int month = std::stoi(yyyymm.substr(4, 2)) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return jetDate({year, month, 1});
}

// Splits the selected rows, in date order, into runs of one year and month and copies each.
// The month alone is not enough: November of two years must not share one archive. A run ends
// before the first row dated in a later month; the engine finds that row, so the rows are not
// read one by one just to compare their dates.
std::vector<RunResult> copyInRuns(const CopyContext& ctx, const HistoryTable& t,
                                  dbaccess::Recordset& rs, std::string& lastStarted) {
    std::vector<RunResult> runs;
    const long total = rs.recordCount();
    long runStart = 0;
    while (runStart < total) {
        rs.moveFirst();
        rs.move(runStart);
        const std::string runMonth = yyyymmOf(rs.get(t.dateColumn));
        lastStarted = runMonth;
        rs.findFirst(fmt::format("{} >= {}", t.dateColumn, firstDayAfter(runMonth)));
        const long runEnd = rs.noMatch() ? total : rs.absolutePosition();
        if (runEnd <= runStart) {
            throw support::RuntimeError(
                dbaccess::kEngineFailure,
                fmt::format("{}: rows out of date order at row {}", t.table, runStart));
        }
        runs.push_back(CopyRun(ctx, runMonth, t.table, rs, runStart, runEnd - 1));
        runStart = runEnd;
    }
    return runs;
}

// Deletes the rows of the runs that reached their archive, the last run first so that the
// positions of the earlier runs still hold.
void deleteCopiedRows(dbaccess::Recordset& rs, const std::vector<RunResult>& runs) {
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->copied) continue;
        rs.moveFirst();
        rs.move(run->first);
        long deleted = 0;
        while (deleted < run->rows() && !rs.eof()) {
            rs.remove();
            // Past the last remaining row there is nowhere to move to.
            if (++deleted < run->rows()) rs.moveNext();
        }
        if (deleted != run->rows()) {
            throw support::RuntimeError(
                dbaccess::kNoCurrentRecord,
                fmt::format("{}: {} rows of {} deleted, {} copied", run->table, deleted,
                            run->archiveName, run->rows()));
        }
    }
}

void moveTable(const CopyContext& ctx, dbaccess::Database& db, const HistoryTable& t,
               const support::DateTime& lower, const support::DateTime& upper,
               std::string& lastStarted) {
    const std::string sql = selectionQuery(t, lower, upper);
    auto rs = db.openRecordset(sql);
    std::vector<RunResult> runs;
    if (!rs->eof()) {
        if (t.isClientTable()) {
            runs.push_back(CopyRun(ctx, lastStarted, t.table, *rs, 0, rs->recordCount() - 1));
        } else {
            runs = copyInRuns(ctx, t, *rs, lastStarted);
        }
    }
    // The recordset stays open: its keyset is the rows that were copied. Running the query
    // again would also pick up rows the application added meanwhile, which no archive holds.
    ctx.registro.query(sql);
    const long selected = rs->recordCount();
    if (selected > 0) {
        ctx.registro.rowCount(selected);
        for (const RunResult& run : runs) {
            if (!run.copied)
                ctx.registro.runNotCopied(run.archiveName, run.table, run.rows(), run.reason);
        }
        if (!t.isClientTable()) deleteCopiedRows(*rs, runs);
    }
    rs->close();
}

void showProgress(frmProc& form, int step) {
    form.procbar.setValue(step);
    form.repaint();
}

}  // namespace

support::DateTime upperLimit(const support::DateTime& today, bool everythingUpToToday,
                             std::int16_t daysToKeep) {
    if (everythingUpToToday) return dayOnly(today);
    using namespace std::chrono;
    const sys_days day = year_month_day{year{today.year}, month{unsigned(today.month)},
                                        std::chrono::day{unsigned(today.day)}};
    const year_month_day kept{day - days{daysToKeep}};
    return {int(kept.year()), int(unsigned(kept.month())), int(unsigned(kept.day()))};
}

std::string yyyymmOf(const dbaccess::Value& date) {
    try {
        const support::DateTime d = date.toDate();
        return fmt::format("{:04}{:02}", d.year, d.month);
    } catch (const support::RuntimeError&) {
        throw support::RuntimeError(support::kErrTypeMismatch,
                                    "Type mismatch: '" + date.toString() + "' is no date");
    }
}

std::int16_t MoveHistory(const CopyContext& ctx, bool everythingUpToToday, frmProc& form) {
    const support::DateTime lower = kLowerLimit;
    const support::DateTime upper =
        upperLimit(support::DateTime::now(), everythingUpToToday, ctx.daysToKeep);
    form.show();
    form.procbar.setRange(0, lastStep(ctx.cattle));
    std::int16_t result = 0;
    std::unique_ptr<dbaccess::Database> db;
    try {
        db = dbaccess::Database::open(ctx.workingDatabase.string());
        std::string lastStarted;  // yyyymm of the run started last, for the client table
        for (const HistoryTable& t : historyTables(ctx.cattle)) {
            moveTable(ctx, *db, t, lower, upper, lastStarted);
            showProgress(form, t.step);
        }
    } catch (const std::exception& e) {
        result = 1;
        try {
            ctx.registro.runStopped(describe(e));
        } catch (const std::exception&) {
            // The log is out of reach too; the result still tells.
        }
    }
    showProgress(form, lastStep(ctx.cattle));
    if (db) db->close();
    return result;
}

}  // namespace tallyshift
