#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pictor {

// The picture file extensions a listing collects, compared exactly, letter case included.
inline constexpr std::array<std::string_view, 7> kAcceptedExtensions = {
    ".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".ico", ".png"};

// The most pictures one listing holds.
inline constexpr std::size_t kMaxPictures = 30000;

// The folder of category 1 to 6 as the program names it ("\Publi\" ... "\resul\").
// REQUIRES: 1 <= category <= 6.
std::string_view CategoryFolder(int category);

// Full path names of pictures, in the order they were collected or sorted.
class PictureList {
  public:
    explicit PictureList(std::size_t capacity = kMaxPictures) : capacity_(capacity) {}

    // Throws support::RuntimeError 9 ("Subscript out of range") when the list is full.
    void append(std::string path);
    void clear() { paths_.clear(); }

    std::size_t count() const { return paths_.size(); }
    const std::vector<std::string>& paths() const { return paths_; }
    std::vector<std::string>& paths() { return paths_; }

  private:
    std::size_t capacity_;
    std::vector<std::string> paths_;
};

// Appends to `list` every file under `folder` whose full path ends in an accepted extension,
// sub-folders included, depth first, in the order the file system gives the entries. A folder
// that cannot be read adds nothing. Symbolic links to folders are not followed, so a link loop
// cannot make the listing endless. `processEvents` runs after each folder's enumeration.
// Throws what PictureList::append throws.
void CollectPictures(std::string folder, PictureList& list,
                     const std::function<void()>& processEvents = {});

// Sorts paths[first, first + count) in ascending ordinal (byte) order, in place.
// REQUIRES: first + count <= paths.size().
void SortPaths(std::vector<std::string>& paths, std::size_t first, std::size_t count);

}  // namespace pictor
