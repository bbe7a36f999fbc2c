/*
 * Finishes runs that a killed move left copied into an archive but possibly not deleted from the
 * working database. Each archive records such runs in kPendingTable; FinishPendingRuns scans every
 * ".mdb" file of the archive folder, reads each noted run's rows from the archive as value keys
 * with occurrence counts, deletes matching working rows in one transaction, and only then drops
 * the note. NotePendingRun writes a note inside the caller's transaction, and ForgetPendingRun
 * removes one, dropping the table with the last note.
 */
#include "tallyshift/pending_runs.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "dbaccess/error.h"
#include "support/text.h"
#include "tallyshift/paths.h"

namespace tallyshift {
namespace {

// One note: the archive table, the rows it held before the run (the position of the run's first
// row) and how many rows the run added.
struct PendingRun {
    std::string table;
    long before = 0;
    long rows = 0;
};

// Names are compared without regard to case, so the notes table counts in whatever letter case the
// archive lists it.
bool hasPendingTable(dbaccess::Database& archive) {
    for (const std::string& name : archive.tableNames())
        if (support::equalsNoCase(name, kPendingTable)) return true;
    return false;
}

std::vector<PendingRun> pendingRuns(dbaccess::Database& archive) {
    std::vector<PendingRun> runs;
    // Reads the columns tabla, antes and filas that NotePendingRun creates.
    auto rs = archive.openRecordset(fmt::format("SELECT * FROM {}", kPendingTable));
    for (; !rs->eof(); rs->moveNext())
        runs.push_back(
            {rs->get("tabla").toString(), rs->get("antes").toLong(), rs->get("filas").toLong()});
    return runs;
}

// One text for the values of a row, by the archive's field names. Numbers compare by value,
// so a whole number kept as an integer on one side and as a real on the other still matches.
std::string rowKey(const dbaccess::Recordset& rs, const std::vector<std::size_t>& fields) {
    std::string key;
    for (std::size_t i : fields) {
        const dbaccess::Value v = rs.getAt(i);
        std::string part;
        switch (v.type()) {
            case dbaccess::ValueType::Null:
                part = "-";
                break;
            case dbaccess::ValueType::Integer:
            case dbaccess::ValueType::Double:
                part = fmt::format("n{}", v.toDouble());
                break;
            default:
                // Values of other types keep their type number before their text, so a text and a
                // value of another type that print alike give different keys.
                part = fmt::format("{}{}", static_cast<int>(v.type()), v.toString());
        }
        // The length prefix keeps fields apart: a null gives "1:-", and a value containing ":"
        // cannot run into the next field.
        key += fmt::format("{}:{}", part.size(), part);
    }
    return key;
}

std::vector<std::size_t> fieldsOf(const dbaccess::Recordset& rs,
                                  const std::vector<std::string>& names) {
    std::vector<std::size_t> fields;
    // Fields are found by name, taken from the archive, so the working table may hold its columns
    // in another order.
    for (const std::string& name : names)
        fields.push_back(rs.fieldIndex(name));
    return fields;
}

// The rows of the run in the archive, as keys with their number of occurrences.
std::unordered_map<std::string, long> archivedRows(dbaccess::Database& archive,
                                                   const PendingRun& run,
                                                   const std::vector<std::string>& names) {
    std::unordered_map<std::string, long> keys;
    auto rs = archive.openRecordset(fmt::format("SELECT * FROM {}", run.table));
    // An archive holding no more rows than before the run never received the run; the empty map
    // then deletes nothing.
    if (run.before >= rs->recordCount()) return keys;
    const auto fields = fieldsOf(*rs, names);
    // The run's rows follow the first `before` rows; reading stops after run.rows rows or at the
    // end of the table.
    rs->move(run.before);
    for (long n = 0; n < run.rows && !rs->eof(); ++n, rs->moveNext())
        ++keys[rowKey(*rs, fields)];
    return keys;
}

long deleteArchivedRows(dbaccess::Database& working, const PendingRun& run,
                        std::unordered_map<std::string, long> keys,
                        const std::vector<std::string>& names) {
    long deleted = 0;
    // The whole scan is one transaction: any failure rolls back every delete and rethrows, so the
    // note is not forgotten at the caller.
    working.beginTrans();
    try {
        auto rs = working.openRecordset(fmt::format("SELECT * FROM {}", run.table));
        const auto fields = fieldsOf(*rs, names);
        for (; !rs->eof(); rs->moveNext()) {
            auto found = keys.find(rowKey(*rs, fields));
            // A spent key matches nothing more: with row A twice in the archive run and three
            // times in the working table, two are deleted and the third stays.
            if (found == keys.end() || found->second == 0) continue;
            --found->second;
            rs->remove();
            ++deleted;
        }
        rs->close();
        working.commitTrans();
    } catch (...) {
        working.rollback();
        throw;
    }
    return deleted;
}

long finishArchive(const std::filesystem::path& path, dbaccess::Database& working) {
    std::unique_ptr<dbaccess::Database> archive;
    try {
        archive = dbaccess::Database::open(path.string());
        if (!hasPendingTable(*archive)) return 0;
    } catch (const support::RuntimeError&) {
        // Only support::RuntimeError from opening or listing tables is absorbed here; errors while
        // finishing a run pass on.
        return 0;  // not one of our archives: it cannot hold a note
    }
    long deleted = 0;
    for (const PendingRun& run : pendingRuns(*archive)) {
        const auto names = archive->fieldNames(run.table);
        // The working deletes commit before the note goes; a kill between the two leaves the note,
        // and the next start finds no matching rows, deletes nothing and forgets it.
        deleted += deleteArchivedRows(working, run, archivedRows(*archive, run, names), names);
        ForgetPendingRun(*archive, run.table, run.before);
    }
    archive->close();
    return deleted;
}

}  // namespace

void NotePendingRun(dbaccess::Database& archive, std::string_view table, long before, long rows) {
    // The notes table is created by the first note and reused by later ones in the same archive.
    archive.execute(fmt::format(
        "CREATE TABLE IF NOT EXISTS {} (tabla TEXT, antes INTEGER, filas INTEGER)", kPendingTable));
    auto rs = archive.openRecordset(fmt::format("SELECT * FROM {}", kPendingTable));
    rs->addNew();
    rs->set("tabla", std::string(table));
    rs->set("antes", before);
    rs->set("filas", rows);
    rs->update();
    rs->close();
}

void ForgetPendingRun(dbaccess::Database& archive, std::string_view table, long before) {
    if (!hasPendingTable(archive)) return;
    // The note and its table go together, or a kill between them would leave the table.
    const bool own = !archive.inTransaction();
    if (own) archive.beginTrans();
    try {
        archive.execute(fmt::format("DELETE FROM {} WHERE tabla = '{}' AND antes = {}",
                                    kPendingTable, table, before));
        auto left = archive.openRecordset(fmt::format("SELECT * FROM {}", kPendingTable));
        const bool empty = left->eof();
        left->close();
        // Archives look as they always did once nothing is pending.
        if (empty) archive.execute(fmt::format("DROP TABLE {}", kPendingTable));
        if (own) archive.commitTrans();
    } catch (...) {
        if (own) archive.rollback();
        throw;
    }
}

void ForgetPendingRun(const std::filesystem::path& archive, std::string_view table,
                      long before) noexcept {
    try {
        // The archive is opened on its own handle here and closed before returning.
        auto db = dbaccess::Database::open(archive.string());
        ForgetPendingRun(*db, table, before);
        db->close();
    } catch (const std::exception&) {
        // The next start finds the note, finds the rows gone and takes it out then.
    }
}

long FinishPendingRuns(const CopyContext& ctx, dbaccess::Database& working) {
    const std::filesystem::path folder = archiveFolder(ctx.baseFolder);
    std::error_code ec;
    // A missing archive folder means no archives and nothing pending; the error_code overloads
    // keep filesystem errors from throwing.
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Only regular files whose extension is ".mdb" in any letter case are opened.
        if (entry.is_regular_file(ec) &&
            support::equalsNoCase(entry.path().extension().string(), ".mdb"))
            archives.push_back(entry.path());
    }
    long deleted = 0;
    for (const auto& path : archives)
        deleted += finishArchive(path, working);
    return deleted;
}

}  // namespace tallyshift
