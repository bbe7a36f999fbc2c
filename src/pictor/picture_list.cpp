/*
 * Gathers picture paths from a folder tree into a bounded list and sorts ranges of paths in place.
 * CollectPictures walks folders depth first. It appends each file whose path ends in an accepted
 * extension through PictureList::append, which throws once the capacity is reached. SortPaths
 * orders a range of the collected vector with an iterative quicksort. CategoryFolder maps category
 * numbers 1 to 6 to their Windows-style folder names.
 */
#include "pictor/picture_list.h"

#include <filesystem>
#include <utility>

#include "support/runtime_error.h"

namespace pictor {

namespace {

constexpr int kErrSubscriptOutOfRange = 9;

// A case-sensitive suffix test: "a.jpg" is accepted, "a.JPG" is not.
bool HasAcceptedExtension(std::string_view path) {
    for (std::string_view extension : kAcceptedExtensions) {
        if (path.ends_with(extension)) return true;
    }
    return false;
}

// Both queries report errors only through ec, so an entry that cannot be examined counts as a
// file. is_directory follows a link and is_symlink does not, which is how a link to a folder is
// kept out.
bool IsRealFolder(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    return entry.is_directory(ec) && !entry.is_symlink(ec);
}

}  // namespace

std::string_view CategoryFolder(int category) {
    static constexpr std::array<std::string_view, 6> kFolders = {
        "\\Publi\\", "\\Items\\", "\\Vendors\\", "\\Families\\", "\\Logos\\", "\\resul\\"};
    // at() throws std::out_of_range for a category outside 1 to 6; 0 turns into index -1,
    // converted to the largest size_t.
    return kFolders.at(static_cast<std::size_t>(category - 1));
}

void PictureList::append(std::string path) {
    // Checked before the push, so a list of capacity 30000 holds exactly 30000 paths, and the
    // 30001st append throws and leaves the list unchanged.
    if (paths_.size() >= capacity_) {
        throw support::RuntimeError(kErrSubscriptOutOfRange, "Subscript out of range");
    }
    paths_.push_back(std::move(path));
}

void CollectPictures(std::string folder, PictureList& list,
                     const std::function<void()>& processEvents) {
    // An existing trailing '/' is kept rather than doubled, so folder + name always joins with
    // exactly one separator.
    if (!folder.ends_with('/')) folder += '/';
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // An open or increment error ends this folder's loop quietly; paths already appended stay in
    // the list.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsRealFolder(*it)) {
            CollectPictures(folder + name, list, processEvents);
        } else if (std::string path = folder + name; HasAcceptedExtension(path)) {
            list.append(std::move(path));
        }
    }
    // Runs after the sub-folders have been handled, so the deepest folders report first; it runs
    // even for a folder that could not be opened.
    if (processEvents) processEvents();
}

void SortPaths(std::vector<std::string>& paths, std::size_t first, std::size_t count) {
    using Index = std::ptrdiff_t;
    // This also keeps first + count - 1 from wrapping around when count is 0.
    if (count < 2) return;
    // Pending ranges [low, high], inclusive. The larger part of each split is pushed and the
    // smaller one sorted next, so the stack never holds more than log2(count) ranges and stays
    // within the count / 5 + 10 entries reserved for it.
    std::vector<std::pair<Index, Index>> stack;
    stack.reserve(count / 5 + 10);
    stack.emplace_back(static_cast<Index>(first), static_cast<Index>(first + count - 1));
    while (!stack.empty()) {
        auto [low, high] = stack.back();
        stack.pop_back();
        while (low < high) {
            // The pivot is copied because the swaps below move strings, and a reference into the
            // vector would then see another value.
            const std::string pivot = paths[static_cast<std::size_t>(low + (high - low) / 2)];
            Index i = low;
            Index j = high;
            while (i <= j) {
                // Elements equal to the pivot stop both scans and get swapped, which keeps ranges
                // full of duplicates splitting near the middle.
                while (paths[static_cast<std::size_t>(i)] < pivot)
                    ++i;
                while (pivot < paths[static_cast<std::size_t>(j)])
                    --j;
                if (i <= j) {
                    std::swap(paths[static_cast<std::size_t>(i)],
                              paths[static_cast<std::size_t>(j)]);
                    ++i;
                    --j;
                }
            }
            // After partitioning, j < i. Any element strictly between them equals the pivot and is
            // already in its final place.
            if (j - low < high - i) {
                if (i < high) stack.emplace_back(i, high);
                high = j;
            } else {
                if (low < j) stack.emplace_back(low, j);
                low = i;
            }
        }
    }
}

}  // namespace pictor
