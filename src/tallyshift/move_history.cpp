#include "tallyshift/move_history.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "support/runtime_error.h"
#include "tallyshift/copy_run.h"
#include "tallyshift/describe.h"
#include "tallyshift/history_tables.h"
#include "tallyshift/pending_runs.h"

namespace tallyshift {
namespace {

const support::DateTime kLowerLimit{2000, 1, 1};

support::DateTime dayOnly(const support::DateTime& t) {
    return {t.year, t.month, t.day};
}

// The first day of the month after `yyyymm`.
support::DateTime firstDayAfter(const std::string& yyyymm) {
    int year = std::stoi(yyyymm.substr(0, 4));
    int month = std::stoi(yyyymm.substr(4, 2)) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return {year, month, 1};
}

// Deletes the rows of a run that reached its archive, from its first position on.
void deleteRun(dbaccess::Recordset& rs, const RunResult& run) {
    rs.moveFirst();
    rs.move(run.first);
    long deleted = 0;
    while (deleted < run.rows() && !rs.eof()) {
        rs.remove();
        // Past the last remaining row there is nowhere to move to.
        if (++deleted < run.rows()) rs.moveNext();
    }
    if (deleted != run.rows()) {
        throw support::RuntimeError(dbaccess::kNoCurrentRecord,
                                    fmt::format("{}: {} rows of {} deleted, {} copied", run.table,
                                                deleted, run.archiveName, run.rows()));
    }
}

// Copies one run and, once it is committed and counted in its archive, deletes its rows: one
// transaction of the working database, so the run's rows are read under one lock rather than
// one read each, and other programs never see the run half deleted. A failed delete keeps
// what it deleted (those rows are archived) and is returned, not thrown, so that the table's
// log lines still come first; the archive's note of the run stays, so the next start deletes
// the rest instead of archiving them twice.
RunResult moveRun(const CopyContext& ctx, dbaccess::Database& db, std::string_view yyyymm,
                  std::string_view table, dbaccess::Recordset& rs, long first, long last,
                  std::exception_ptr& deleteError) {
    db.beginTrans();
    RunResult run = CopyRun(ctx, yyyymm, table, rs, first, last);
    try {
        if (run.copied) deleteRun(rs, run);
    } catch (const std::exception&) {
        deleteError = std::current_exception();
    }
    db.commitTrans();
    if (run.copied && !deleteError) {
        ForgetPendingRun(archivePath(ctx, yyyymm), table, run.archivedFrom);
    }
    return run;
}

// Splits the selected rows, in date order, into runs of one year and month and moves each.
// The month alone is not enough: November of two years must not share one archive. A run ends
// before the first row dated in a later month; the engine finds that row, so the rows are not
// read one by one just to compare their dates. A moved run's rows are gone from the recordset,
// so the next run starts where it started.
std::vector<RunResult> moveInRuns(const CopyContext& ctx, dbaccess::Database& db,
                                  const HistoryTable& t, dbaccess::Recordset& rs,
                                  std::string& lastStarted, std::exception_ptr& deleteError) {
    std::vector<RunResult> runs;
    long runStart = 0;
    while (!deleteError && runStart < rs.recordCount()) {
        const long total = rs.recordCount();
        rs.moveFirst();
        rs.move(runStart);
        const std::string runMonth = yyyymmOf(rs.get(t.dateColumn));
        lastStarted = runMonth;
        rs.findFirst(
            fmt::format("{} >= {}", dayExpression(t), dayLiteral(t, firstDayAfter(runMonth))));
        const long runEnd = rs.noMatch() ? total : rs.absolutePosition();
        if (runEnd <= runStart) {
            throw support::RuntimeError(
                dbaccess::kEngineFailure,
                fmt::format("{}: rows out of date order at row {}", t.table, runStart));
        }
        runs.push_back(moveRun(ctx, db, runMonth, t.table, rs, runStart, runEnd - 1, deleteError));
        if (!runs.back().copied) runStart = runEnd;
    }
    return runs;
}

void moveTable(const CopyContext& ctx, dbaccess::Database& db, const HistoryTable& t,
               const support::DateTime& lower, const support::DateTime& upper,
               std::string& lastStarted) {
    const std::string sql = selectionQuery(t, lower, upper);
    auto rs = db.openRecordset(executedQuery(t, lower, upper));
    const long selected = rs->recordCount();
    std::vector<RunResult> runs;
    std::exception_ptr deleteError;
    if (!rs->eof()) {
        if (t.isClientTable()) {
            runs.push_back(CopyRun(ctx, lastStarted, t.table, *rs, 0, rs->recordCount() - 1));
        } else {
            // The recordset's keyset is the rows that are copied and deleted. Running the query
            // again would also pick up rows the application added meanwhile, which no archive
            // holds.
            runs = moveInRuns(ctx, db, t, *rs, lastStarted, deleteError);
        }
    }
    ctx.registro.query(sql);
    if (selected > 0) {
        ctx.registro.rowCount(selected);
        for (const RunResult& run : runs) {
            if (!run.copied)
                ctx.registro.runNotCopied(run.archiveName, run.table, run.rows(), run.reason);
        }
    }
    rs->close();
    if (deleteError) std::rethrow_exception(deleteError);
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
        std::optional<support::DateTime> d;
        if (date.type() == dbaccess::ValueType::Text) d = support::parseDate(date.toString());
        if (!d) d = date.toDate();
        return fmt::format("{:04}{:02}", d->year, d->month);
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
        // A run that a killed predecessor copied but did not delete is finished first, or
        // this move would copy its rows a second time.
        FinishPendingRuns(ctx, *db);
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
