/*
 * Counts lines by reading the raw file in 64 KiB blocks and counting newline bytes, adding one
 * when the last byte is not a newline.
 */
#include "ingesta/importararticulos/contar_lineas.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

#include "support/runtime_error.h"

namespace ingesta {

std::uint64_t ContarLineas(const std::filesystem::path& ruta) {
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec)) {
        throw support::RuntimeError(support::kErrFileNotFound, "File not found: " + ruta.string());
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(ruta.c_str(), "rb"), &std::fclose);
    // A directory path is reported as the access error as well, whether or not fopen accepted it.
    if (!f || std::filesystem::is_directory(ruta, ec)) {
        throw support::RuntimeError(support::kErrPathFileAccess,
                                    "Path/File access error: " + ruta.string());
    }
    std::array<char, 1 << 16> bloque{};
    std::uint64_t lineas = 0;
    // Starting at '\n' makes an empty file count 0 lines. For "a\nb", one newline is counted and
    // the final 'b' adds 1, giving 2; "a\nb\n" also gives 2.
    char ultimo = '\n';
    std::size_t n = 0;
    while ((n = std::fread(bloque.data(), 1, bloque.size(), f.get())) > 0) {
        lineas += static_cast<std::uint64_t>(std::count(bloque.begin(), bloque.begin() + n, '\n'));
        ultimo = bloque[n - 1];
    }
    if (std::ferror(f.get())) {
        throw support::RuntimeError(support::kErrDeviceIo, "Device I/O error: " + ruta.string());
    }
    return ultimo == '\n' ? lineas : lineas + 1;
}

}  // namespace ingesta
