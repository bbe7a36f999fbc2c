/*
 * Turns paths written by the management application (backslashes, drive letters, names in any
 * letter case) into paths of this system, and from them locates the working database, its base
 * folder and the archive folder "S". withSlashes rewrites the text, hostPath anchors a relative
 * result at the program folder and normalizes it lexically, and resolveExisting then walks the
 * existing components, matching each name without regard to case through support::findNoCase. A
 * server connection text starting "odbc:" bypasses all of this and is kept as written.
 */
#include "tallyshift/paths.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/install_layout.h"
#include "support/runtime_error.h"

namespace tallyshift {
namespace fs = std::filesystem;

namespace {

// Example: "D:\tienda\datos" becomes "/tienda/datos", and "D:datos" becomes "/datos", because a
// slash is inserted when none follows the drive; only a single letter followed by a colon counts
// as a drive.
std::string withSlashes(std::string_view written) {
    std::string text(written);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        text.erase(0, 2);
        if (text.empty() || text[0] != '/') text.insert(0, "/");
    }
    return text;
}

// Follows `path` component by component through existing entries, matching names without
// regard to case; the first component that matches nothing and all after it stay as written.
fs::path resolveExisting(const fs::path& path) {
    // Starts from the root ("/" for an absolute path, empty for a relative one), and each matched
    // component replaces the whole path found so far.
    fs::path resolved = path.root_path();
    bool existing = true;
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        // ".", ".." and empty components are appended without a lookup; once one name is missing,
        // no later name is looked up, since nothing can exist beneath a missing entry.
        if (existing && name != "." && name != ".." && !name.empty()) {
            if (auto found = support::findNoCase(resolved, name)) {
                resolved = *found;
                continue;
            }
            existing = false;
        }
        resolved /= part;
    }
    return resolved;
}

}  // namespace

fs::path programFolder() {
    return support::workingFolder("TALLYSHIFT_HOME", "tallyshift", support::programFolder());
}

fs::path fileNoCase(const fs::path& folder, std::string_view name) {
    if (auto found = support::findNoCase(folder, name)) return *found;
    return folder / std::string(name);
}

fs::path hostPath(std::string_view written, const fs::path& programFolder) {
    fs::path path(withSlashes(written));
    if (path.is_relative()) path = programFolder / path;
    // Normalizing first removes "." and "a/.." pairs, so the case-insensitive walk sees only real
    // names.
    return resolveExisting(path.lexically_normal());
}

WorkingPaths locateWorkingDatabase(std::string_view written, const fs::path& programFolder) {
    if (written.starts_with("odbc:") || written.starts_with("ODBC:"))
        return WorkingPaths{fs::path(std::string(written)), programFolder};
    // A bare file name such as "ventas.mdb" is rejected rather than taken from the program folder.
    if (written.find_first_of("\\/") == std::string_view::npos) {
        throw support::RuntimeError(
            support::kErrInvalidArgument,
            "Invalid procedure call or argument: the working database path '" +
                std::string(written) + "' names no folder");
    }
    const fs::path database = hostPath(written, programFolder);
    // The base folder is the folder of the resolved file, so its archives land in that folder's
    // "S".
    return WorkingPaths{database, database.parent_path()};
}

fs::path archiveFolder(const fs::path& baseFolder) {
    return fileNoCase(baseFolder, "S");
}

}  // namespace tallyshift
