#pragma once

#include <filesystem>
#include <string_view>

namespace support::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. Unique per process and instance, so tests may run in parallel.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `bytes` as they are (no conversion) to the file `name` and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    // The bytes of the file `name`.
    std::string read(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace support::testing
