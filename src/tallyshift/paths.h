#pragma once

#include <filesystem>
#include <string_view>

namespace tallyshift {

// The archiver's own folder: TALLYSHIFT_HOME when set and not empty; else the folder of the
// running program, or, when tallyshift is installed (support::installedPrefix),
// ~/.local/share/tessel/tallyshift. The hand-off file and the log live there.
std::filesystem::path programFolder();

// The file `name` of `folder`, found without regard to letter case; `folder` / `name` when no
// entry matches (so that it can be created under that name).
std::filesystem::path fileNoCase(const std::filesystem::path& folder, std::string_view name);

// Turns a path written by the management application into a path of this system:
//   - backslashes become slashes;
//   - a drive prefix ("D:") is dropped, so "D:\tienda\datos\ventas.mdb" is
//     /tienda/datos/ventas.mdb;
//   - a relative path is taken from `programFolder`;
//   - every leading component that exists is looked up without regard to letter case; the rest
//     is kept as written.
std::filesystem::path hostPath(std::string_view written,
                               const std::filesystem::path& programFolder);

// The working database named by the hand-off file and the folder that holds it (the base
// folder, parent of the archive folder "S").
struct WorkingPaths {
    std::filesystem::path database;
    std::filesystem::path baseFolder;
};

// Locates the working database written as `written`. Throws support::RuntimeError
// kErrInvalidArgument (5) when the text has no folder part (neither "\" nor "/"). A server
// database ("odbc:<connection string>") is taken as written; its archives, SQLite files as
// always, go to the "S" of the program folder, since the server has no folder of ours.
WorkingPaths locateWorkingDatabase(std::string_view written,
                                   const std::filesystem::path& programFolder);

// The archive folder "S" of a base folder, found without regard to letter case like every other
// name: an installation copied from another system may hold it as "s".
std::filesystem::path archiveFolder(const std::filesystem::path& baseFolder);

}  // namespace tallyshift
