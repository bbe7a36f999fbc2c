#pragma once

#include <cstdint>
#include <string>

#include "dbaccess/value.h"
#include "support/dates.h"
#include "tallyshift/copy_context.h"
#include "tallyshift/frm_proc.h"

namespace tallyshift {

// Moves the dated sales rows of the working database into the monthly archives of the archive
// folder: every table of historyTables(), in order, rows dated from 1 January 2000 up to today
// (when `everythingUpToToday`) or up to today minus ctx.daysToKeep. Each table's rows are
// split into runs of one calendar month (year and month) and each run is copied by CopyRun;
// the client table is copied whole into the archive of the run started last and stays in the
// working database. For every table the query, the row count and every run that could not be
// copied are appended to ctx.registro.
//
// A row is deleted from the working database only when its run was copied and counted in its
// archive; the rows deleted are exactly those selected and copied, not rows that arrived since.
// Runs that an earlier, killed move copied but did not delete are finished first
// (FinishPendingRuns), so a row is never archived twice.
// `form` is shown with its bar going from 0 to lastStep(ctx.cattle) by the table steps.
//
// Returns 0 when every table was handled (runs that could not be copied included), 1 when an
// error stopped the move; the error is then appended to ctx.registro and the tables after it
// are left as they are. Never throws.
std::int16_t MoveHistory(const CopyContext& ctx, bool everythingUpToToday, frmProc& form);

// The last day moved: `today`, or `today` minus `daysToKeep` days.
support::DateTime upperLimit(const support::DateTime& today, bool everythingUpToToday,
                             std::int16_t daysToKeep);

// "yyyymm" of a date value, or of a text holding an ISO date ("yyyy-mm-dd[ hh:mm:ss]") or a
// date in the default form "dd/mm/yyyy" (the two forms a text day is read in).
// Throws support::RuntimeError kErrTypeMismatch (13) for anything else.
std::string yyyymmOf(const dbaccess::Value& date);

}  // namespace tallyshift
