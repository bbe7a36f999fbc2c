#include <fmt/format.h>

#include <system_error>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "tallyshift/archive_tables.h"
#include "tallyshift/copy_run.h"

namespace tallyshift {
namespace {

void removeDatabaseFiles(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path.string() + "-wal", ignored);
    std::filesystem::remove(path.string() + "-shm", ignored);
}

}  // namespace

// The archive is defined under a name of its own and renamed into place once complete: a
// half-defined archive would make every later run of its month fail, and a program killed
// while defining it could not remove it again. A leftover of such a kill is replaced.
void CreateArchive(const CopyContext& ctx, const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        throw dbaccess::DbError(dbaccess::kDatabaseExists,
                                fmt::format("The database '{}' already exists", path.string()));
    }
    const std::filesystem::path building = path.string() + ".nuevo";
    removeDatabaseFiles(building);
    auto archive = dbaccess::Database::create(building.string(), dbaccess::kDefaultCollation);
    try {
        for (const dbaccess::TableDef& table : archiveTables(ctx.cattle)) {
            DefineTable(*archive, table);
        }
        archive->commit();
        archive->close();
        std::filesystem::rename(building, path);
    } catch (...) {
        archive->close();
        removeDatabaseFiles(building);
        throw;
    }
}

}  // namespace tallyshift
