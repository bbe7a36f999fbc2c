#include <string>
#include <system_error>

#include "zip/launcher.h"

namespace zip {
namespace {

bool IsRunnableFile(const std::filesystem::path& candidate) {
    std::error_code ec;
    const auto status = std::filesystem::status(candidate, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view file_name =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (file_name.empty()) return std::nullopt;

    // "./" keeps a bare name in the current folder for every way of starting it, and keeps a
    // name that begins with "-" from being read as an option by the shell.
    std::string base(name);
    if (base.front() != '/' && base.front() != '.') base.insert(0, "./");

    if (file_name.find('.') != std::string_view::npos) {
        if (IsRunnableFile(base)) return std::filesystem::path(base);
        return std::nullopt;
    }
    for (std::string_view extension : kProgramExtensions) {
        std::filesystem::path candidate(base + std::string(extension));
        if (IsRunnableFile(candidate)) return candidate;
    }
    // Programs on this platform usually carry no extension at all.
    if (IsRunnableFile(base)) return std::filesystem::path(base);
    return std::nullopt;
}

}  // namespace zip
