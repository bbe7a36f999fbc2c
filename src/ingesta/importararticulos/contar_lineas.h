#pragma once

#include <cstdint>
#include <filesystem>

namespace ingesta {

// The number of lines of the text file `ruta`, as support::LineReader would hand them out (a
// last line without an ending counts), read in blocks without decoding: memory stays flat
// whatever the size. Throws support::RuntimeError 53 when the file is missing, 75 when it
// cannot be opened, 57 on a read error.
std::uint64_t ContarLineas(const std::filesystem::path& ruta);

}  // namespace ingesta
