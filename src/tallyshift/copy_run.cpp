#include "tallyshift/copy_run.h"

#include <fmt/format.h>

#include <memory>
#include <system_error>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "dbaccess/field_copy.h"
#include "support/text.h"
#include "tallyshift/describe.h"
#include "tallyshift/paths.h"
#include "tallyshift/pending_runs.h"
#include "ui/host.h"

namespace tallyshift {
namespace {

// Checked before the first row is written, so that a working table that lacks a field of the
// archive leaves the archive untouched.
void requireSourceFields(const dbaccess::Recordset& target, const dbaccess::Recordset& source) {
    for (const dbaccess::FieldDef& wanted : target.fields()) {
        bool found = false;
        for (const dbaccess::FieldDef& have : source.fields()) {
            found = found || support::equalsNoCase(wanted.name, have.name);
        }
        if (!found) {
            throw dbaccess::DbError(dbaccess::kItemNotFound,
                                    "Item not found in this collection: the working table has no "
                                    "field '" +
                                        wanted.name + "'");
        }
    }
}

void copyRows(dbaccess::Recordset& source, dbaccess::Recordset& target, long first, long last) {
    // Each archive field with its source field, by name, resolved once for every row.
    std::vector<dbaccess::FieldPair> fields;
    for (std::size_t i = 0; i < target.fields().size(); ++i)
        fields.push_back({i, source.fieldIndex(target.fields()[i].name)});
    source.moveFirst();
    source.move(first);
    for (long position = first; position <= last; ++position) {
        target.addNew();
        // The fields as stored: the same bytes as through their values, without making them.
        dbaccess::copyFields(source, target, fields);
        target.update();
        source.moveNext();
        ui::yield();
    }
}

long countRows(dbaccess::Database& db, std::string_view table) {
    auto count = db.openRecordset(fmt::format("SELECT COUNT(*) AS n FROM {}", table));
    return count->get("n").toLong();
}

// Commits the run and makes sure the archive holds exactly the rows it should, so that the
// rows deleted from the working database afterwards are known to be in the archive.
void confirmRun(dbaccess::Database& archive, std::string_view table, long expected) {
    archive.commitTrans();
    const long stored = countRows(archive, table);
    if (stored != expected) {
        throw support::RuntimeError(
            dbaccess::kEngineFailure,
            fmt::format("the archive table {} holds {} rows after the copy, {} expected", table,
                        stored, expected));
    }
}

// Removes the rows a committed run added: they follow the `before` rows the target held when
// it was opened.
void removeAdded(dbaccess::Database& archive, dbaccess::Recordset& target, std::string_view table,
                 long before) {
    long added = target.recordCount() - before;
    if (added > 0) {
        target.moveFirst();
        target.move(before);
        while (added > 0 && !target.eof()) {
            target.remove();
            if (--added > 0) target.moveNext();
        }
    }
    archive.commit();
    ForgetPendingRun(archive, table, before);
}

// Takes the run out of the archive again: rolls its transaction back or, once it committed
// (and its count was wrong), removes its rows. Returns false when that failed too.
bool takeBack(dbaccess::Database& archive, dbaccess::Recordset* target, std::string_view table,
              long before) noexcept {
    try {
        if (target && target->editMode() != dbaccess::EditMode::None) target->cancelUpdate();
        if (archive.inTransaction()) {
            archive.rollback();
        } else if (target) {
            removeAdded(archive, *target, table, before);
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::filesystem::path archivePath(const CopyContext& ctx, std::string_view yyyymm) {
    return fileNoCase(archiveFolder(ctx.baseFolder), std::string(yyyymm) + ".mdb");
}

RunResult CopyRun(const CopyContext& ctx, std::string_view yyyymm, std::string_view table,
                  dbaccess::Recordset& source, long first, long last) {
    RunResult result{std::string(yyyymm) + ".mdb", std::string(table), first, last, false, {}};
    const std::filesystem::path path = archivePath(ctx, yyyymm);
    std::unique_ptr<dbaccess::Database> archive;
    std::unique_ptr<dbaccess::Recordset> target;
    long before = 0;
    try {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) CreateArchive(ctx, path);
        archive = dbaccess::Database::open(path.string());
        // One transaction for the run: the client table's rows are replaced only with it.
        archive->beginTrans();
        if (support::equalsNoCase(table, "cliente")) archive->execute("delete from cliente");
        target = archive->openRecordset(fmt::format("SELECT * FROM {}", table));
        before = target->recordCount();
        requireSourceFields(*target, source);
        copyRows(source, *target, first, last);
        const bool deletedAfter = !support::equalsNoCase(table, "cliente");
        if (deletedAfter) NotePendingRun(*archive, table, before, result.rows());
        confirmRun(*archive, table, before + result.rows());
        result.archivedFrom = before;
        result.copied = true;
    } catch (const std::exception& e) {
        result.reason = describe(e);
        if (archive && archive->isOpen() && !takeBack(*archive, target.get(), table, before)) {
            result.reason += "; the archive may hold part of these rows";
        }
    }
    if (target) target->close();
    if (archive) archive->close();
    return result;
}

}  // namespace tallyshift
