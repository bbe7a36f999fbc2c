#pragma once

#include <filesystem>
#include <string_view>

#include "dbaccess/database.h"
#include "tallyshift/copy_context.h"

namespace tallyshift {

// The archive and the working database commit one after the other, so a program killed
// between the two commits leaves a run's rows in both. An archive therefore notes, in the same
// transaction as the rows, which of its rows came from a run whose rows the working database
// may still hold: the table, how many rows the archive table held before the run (the run's
// rows follow them, archives being only appended to) and how many the run added. The note
// goes once the working database has deleted the run's rows; a note found by a later start
// means the rows were copied and perhaps not deleted.

// The table of those notes in an archive; it exists only while it holds one.
inline constexpr std::string_view kPendingTable = "tallyshift_pendientes";

// Notes in `archive`, inside its open transaction, that rows `before` to `before + rows - 1`
// of `table` are a run whose rows are still to be deleted from the working database.
void NotePendingRun(dbaccess::Database& archive, std::string_view table, long before, long rows);

// Takes the note of that run out of `archive` (committed as the caller's writes are).
void ForgetPendingRun(dbaccess::Database& archive, std::string_view table, long before);

// The same for the archive file `archive`, opened and closed for it; never throws, since a
// note left behind is found again by the next start and costs nothing but that search.
void ForgetPendingRun(const std::filesystem::path& archive, std::string_view table,
                      long before) noexcept;

// Finishes the runs noted in every archive of the archive folder: deletes from the working
// database `working` the rows still there that equal, in every archive field, a row of the
// noted run (each archive row accounts for one working row), commits, then takes the note
// out. A file of the folder that is no database of ours is passed over. Returns the number of
// working rows deleted. Errors pass to the caller: the move must not start while a run is
// still half moved, or it would archive those rows twice.
long FinishPendingRuns(const CopyContext& ctx, dbaccess::Database& working);

}  // namespace tallyshift
