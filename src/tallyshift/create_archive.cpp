#include <system_error>

#include "dbaccess/database.h"
#include "tallyshift/archive_tables.h"
#include "tallyshift/copy_run.h"

namespace tallyshift {

void CreateArchive(const CopyContext& ctx, const std::filesystem::path& path) {
    auto archive = dbaccess::Database::create(path.string(), dbaccess::kDefaultCollation);
    try {
        for (const dbaccess::TableDef& table : archiveTables(ctx.cattle)) {
            DefineTable(*archive, table);
        }
        archive->commit();
        archive->close();
    } catch (...) {
        // A half-defined archive would make every later run of its month fail.
        archive->close();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path.string() + "-wal", ignored);
        std::filesystem::remove(path.string() + "-shm", ignored);
        throw;
    }
}

}  // namespace tallyshift
