#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pictor {

// Where the results of a category go in the management application's picture folders.
struct LocalCategory {
    std::string_view name;      // as the confirmation names it: "FAMILIAS"
    std::string_view folder;    // under the program folder: "\pictures\families\"
    std::string_view progress;  // the wait dialog's text: "Transfer Fam. Images...:"
};

// The entry of category 1 to 5. REQUIRES: 1 <= category <= 5.
const LocalCategory& LocalCategoryOf(int category);

// The old pictures of a category, deleted before copying when asked to.
inline constexpr std::array<std::string_view, 4> kRemovalMasks = {"*.png", "*.jpg", "*.jpeg",
                                                                  "*.bmp"};

// True when `fileName` matches `mask` ("*" followed by a fixed ending), letter case ignored as
// the original platform's masks did.
bool MatchesMask(std::string_view fileName, std::string_view mask);

// Deletes the files of `folder` that match each removal mask, in order. Nothing here is an error
// to the caller: a missing folder or a file that cannot be deleted is passed over.
void DeleteByMasks(const std::filesystem::path& folder);

// What a copy needs from the window that runs it.
class LocalCopyHost {
  public:
    virtual ~LocalCopyHost() = default;
    virtual void Pause() = 0;
    virtual void SelectEntry(std::size_t index) = 0;
    // The wait dialog's two lines.
    virtual void ShowProgress(std::string_view line1, std::string_view line2) = 0;
    // Result `name` could not be copied; the copy goes on with the next one.
    virtual void CopyFailed(std::string_view name) = 0;
};

struct LocalCopyJob {
    std::filesystem::path resultsFolder;
    std::filesystem::path temporary;    // the working copy each result goes through
    std::filesystem::path localFolder;  // where the results go
    bool deleteFirst = false;           // delete the old pictures of localFolder first
    std::string progress;               // the wait dialog's text while copying
};

// Copies each listed result (`entries`, full paths of the results listing) to the local folder
// under its name without " ", "\", "/" and "%", through the temporary file; results of
// kLargestIgnoredFile bytes or fewer are left out silently. Stops at the first entry whose name
// comes out empty. A result that cannot be copied is reported to the host and passed over.
// Returns the number of files copied.
std::size_t CopyResultsToFolder(const LocalCopyJob& job, const std::vector<std::string>& entries,
                                LocalCopyHost& host);

}  // namespace pictor
