/*
 * Decides where a program of the suite reads and writes its files. installedPrefix recognises an
 * installed tree by peeling the bin, lib or libexec/tessel folder off a module's folder with strip
 * and checking that the prefix holds share/tessel. workingFolder then picks an environment
 * override, the module's own folder for an uninstalled tree, or a per-user state folder built by
 * userStateFolder from XDG_DATA_HOME or the home folder. The folder names come from the
 * TESSEL_INSTALL_* macros, which the build may set.
 */
#include "support/install_layout.h"

#include <pwd.h>
#include <unistd.h>
#include <array>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "support/runtime_error.h"

namespace fs = std::filesystem;

// The folders of an installed tree, relative to its prefix, as the build installs them.
#ifndef TESSEL_INSTALL_BINDIR
#define TESSEL_INSTALL_BINDIR "bin"
#endif
#ifndef TESSEL_INSTALL_LIBDIR
#define TESSEL_INSTALL_LIBDIR "lib"
#endif
#ifndef TESSEL_INSTALL_LIBEXECDIR
#define TESSEL_INSTALL_LIBEXECDIR "libexec"
#endif
#ifndef TESSEL_INSTALL_DATADIR
#define TESSEL_INSTALL_DATADIR "share"
#endif

namespace support {

namespace {

// `folder` without its last `levels` components, when those are `relative`; else nothing.
std::optional<fs::path> strip(const fs::path& folder, const fs::path& relative) {
    // An empty or absolute `relative` has no tail to match, so it never yields a prefix.
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    fs::path rest = folder;
    std::vector<fs::path> parts(relative.begin(), relative.end());
    // Compares the components of `relative` with the tail of `folder` from the last one backwards,
    // climbing one folder per match: "/usr/libexec/tessel" with "libexec/tessel" gives "/usr"; any
    // mismatch gives nothing.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        // Empty and "." components take no folder level.
        if (*part == "." || part->empty()) continue;
        if (rest.filename() != *part) return std::nullopt;
        rest = rest.parent_path();
    }
    return rest;
}

const char* environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path homeFolder() {
    if (const char* home = environment("HOME")) return home;
    // Falls back to the password database entry of the real user id; an empty pw_dir is treated
    // like none.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        if (*entry->pw_dir != '\0') return entry->pw_dir;
    }
    throw RuntimeError(kErrPathFileAccess, "No home folder for the program's files: set HOME");
}

}  // namespace

std::optional<fs::path> installedPrefix(const fs::path& moduleFolder) {
    fs::path folder = moduleFolder.lexically_normal();
    // lexically_normal keeps a trailing separator, leaving an empty filename that strip would
    // never match, so "usr/bin/" becomes "usr/bin".
    if (folder.filename().empty()) folder = folder.parent_path();  // "usr/bin/"
    const std::array<fs::path, 3> places{TESSEL_INSTALL_BINDIR, TESSEL_INSTALL_LIBDIR,
                                         fs::path(TESSEL_INSTALL_LIBEXECDIR) / "tessel"};
    // Places are tried in order and the first whose prefix holds share/tessel wins; a failing
    // directory check counts as absent.
    for (const fs::path& place : places) {
        std::optional<fs::path> prefix = strip(folder, place);
        std::error_code ec;
        if (prefix && fs::is_directory(*prefix / TESSEL_INSTALL_DATADIR / "tessel", ec)) {
            return prefix;
        }
    }
    return std::nullopt;
}

fs::path userStateFolder(std::string_view program) {
    const char* data = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored; the home folder is then used, and homeFolder may throw.
    const fs::path base = data != nullptr && fs::path(data).is_absolute()
                              ? fs::path(data)
                              : homeFolder() / ".local" / "share";
    return base / "tessel" / std::string(program);
}

fs::path workingFolder(std::string_view envVar, std::string_view program,
                       const fs::path& moduleFolder) {
    // The override is returned as given: it is neither checked nor created.
    if (const char* named = environment(envVar)) return named;
    if (!installedPrefix(moduleFolder)) return moduleFolder;
    fs::path state = userStateFolder(program);
    std::error_code ec;
    // create_directories reports no error when the folder already exists, so this is harmless on
    // every call.
    fs::create_directories(state, ec);
    if (ec) {
        throw RuntimeError(kErrPathFileAccess, fmt::format("Cannot create the folder {}: {}",
                                                           state.string(), ec.message()));
    }
    return state;
}

}  // namespace support
