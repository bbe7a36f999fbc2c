#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Readers that take a path are fed through files in a folder of this process's own, under the
// system's temporary folder, removed again when the process ends.
namespace fuzz {

// The process's scratch folder, created on first use.
const std::filesystem::path& scratchFolder();

// Writes `size` bytes of `data` to `name` (a relative path, folders created) in the scratch
// folder, replacing what was there, and returns the file's full path.
std::filesystem::path writeScratch(std::string_view name, const std::uint8_t* data,
                                   std::size_t size);

// The fuzzer's bytes as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
