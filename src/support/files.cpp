/*
 * Finds files by name without regard to letter case and locates the running code on disk.
 * findNoCase does the lookup in one folder, first trying the name as given and then scanning the
 * folder; existsNoCase and resolveNoCase build on it, the latter walking a path one component at a
 * time. programFolder reads the executable's link in /proc, and moduleFolder maps an address to
 * the loaded module holding it, falling back to programFolder for the main program.
 */
#include "support/files.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>
#include <system_error>

#include "support/runtime_error.h"
#include "support/text.h"

namespace fs = std::filesystem;

namespace support {

std::optional<fs::path> findNoCase(const fs::path& folder, std::string_view name) {
    // Empty names and names with a slash are refused, so only one folder level is ever looked up.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    fs::path exact = folder / std::string(name);
    // symlink_status, not status, so a link counts as present even when its target is missing; an
    // error here falls through to the scan.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;

    std::optional<fs::path> best;
    std::string bestName;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Among several case-insensitive matches the smallest name in byte order wins, so "README"
        // beats "Readme" whatever order the folder lists them; a read error ends the scan with
        // what was found so far.
        if (equalsNoCase(entry, name) && (!best || entry < bestName)) {
            best = it->path();
            bestName = std::move(entry);
        }
    }
    return best;
}

bool existsNoCase(const fs::path& folder, std::string_view name) {
    return findNoCase(folder, name).has_value();
}

std::optional<fs::path> resolveNoCase(const fs::path& path) {
    fs::path current = path.is_absolute() ? path.root_path() : fs::path(".");
    for (const fs::path& part : path.relative_path()) {
        std::string name = part.string();
        // Empty parts (from a trailing slash), "." and ".." are appended unchanged rather than
        // looked up.
        if (name.empty() || name == "." || name == "..") {
            current /= part;
            continue;
        }
        auto found = findNoCase(current, name);
        if (!found) return std::nullopt;
        current = std::move(*found);
    }
    // A relative result starts with "./"; lexically_normal drops it, so "Data/IN.txt" can come
    // back as "data/in.txt".
    return path.is_absolute() ? current : current.lexically_normal();
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        throw RuntimeError(kErrPathFileAccess,
                           fmt::format("Cannot read the program's path: {}", ec.message()));
    }
    return exe.parent_path();
}

fs::path moduleFolder(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
        throw RuntimeError(kErrPathFileAccess, "No loaded module contains the given address");
    }
    // The main program has no name in the link map (dladdr would give its argv[0]).
    if (module->l_name == nullptr || module->l_name[0] == '\0') return programFolder();
    // l_name is made absolute against the current folder, in case the library was loaded by a
    // relative path.
    return fs::absolute(module->l_name).lexically_normal().parent_path();
}

}  // namespace support
