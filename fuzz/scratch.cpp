/*
 * Keeps one scratch folder per process under the system's temporary folder, named by the process
 * id, made on the first call and removed at exit. writeScratch fills files inside it and aborts
 * the process when a write fails.
 */
#include "scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        path = std::filesystem::temp_directory_path() / ("tessel-fuzz-" + std::to_string(getpid()));
        // Clears a folder left by an earlier process with the same id, so old files never reach a
        // reader.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& scratchFolder() {
    static Folder folder;
    return folder.path;
}

std::filesystem::path writeScratch(std::string_view name, const std::uint8_t* data,
                                   std::size_t size) {
    const std::filesystem::path path = scratchFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

}  // namespace fuzz
