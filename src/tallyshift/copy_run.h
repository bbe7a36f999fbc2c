#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dbaccess/recordset.h"
#include "tallyshift/copy_context.h"

namespace tallyshift {

// What became of one run of rows: positions `first` to `last` of the source recordset.
struct RunResult {
    std::string archiveName;  // "yyyymm.mdb"
    std::string table;
    long first = 0;
    long last = -1;
    bool copied = false;    // every row of the run is in the archive, committed and counted
    long archivedFrom = 0;  // the rows the archive table held before the run
    std::string reason;     // why not, when not copied

    long rows() const { return last - first + 1; }
};

// The archive file of a month, "<yyyymm>.mdb" in the archive folder (".mdb" for an empty
// yyyymm); an existing file of that name in another letter case is that archive.
std::filesystem::path archivePath(const CopyContext& ctx, std::string_view yyyymm);

// Appends rows `first` to `last` (positions from 0 in recordset order) of `source` to the table
// `table` of the archive of `yyyymm`, creating the archive first when its file does not exist.
// For the client table the archive's rows are replaced, inside the run's transaction, so a
// run that fails leaves the archive's earlier client rows. The fields copied are those of the
// archive table, by name; each must exist in the source.
//
// The run is one transaction of the archive: it is committed and the archive's row count is
// checked before the run counts as copied. Except for the client table, which stays in the
// working database, the archive notes the run as pending in that transaction (pending_runs.h);
// the caller forgets the note once the working database deleted the run's rows. Any failure is
// trapped here: the rows this call added are taken out of the archive again (its transaction rolled
// back), the archive is closed, and the result tells why. The source's position afterwards is
// unspecified.
RunResult CopyRun(const CopyContext& ctx, std::string_view yyyymm, std::string_view table,
                  dbaccess::Recordset& source, long first, long last);

// Creates the archive database `path` with every table of archiveTables(ctx.cattle), in order.
// It is defined as "<path>.nuevo" and renamed to `path` once complete, so that neither a
// failure nor a killed program leaves a half-defined archive under the archive's name; on
// failure the file it created is removed again and the error passes to the caller. Throws
// dbaccess::DbError kDatabaseExists when `path` exists.
void CreateArchive(const CopyContext& ctx, const std::filesystem::path& path);

}  // namespace tallyshift
