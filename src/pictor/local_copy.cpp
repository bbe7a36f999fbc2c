/*
 * Copies a category's conversion results into a local picture folder. LocalCategoryOf gives a
 * category's name, folder and progress text. DeleteByMasks can first remove the old pictures there
 * by their file ending. CopyResultsToFolder then walks the listed results, cleaning each name and
 * passing each file through a temporary copy, which goes on only when it is large enough. The host
 * selects entries, shows progress and hears of failures, with Pause calls between the steps.
 */
#include "pictor/local_copy.h"

#include "pictor/clean_picture_name.h"
#include "pictor/temporary_copy.h"
#include "support/text.h"

namespace pictor {

const LocalCategory& LocalCategoryOf(int category) {
    static constexpr std::array<LocalCategory, 5> kCategories = {{
        {"PUBLICIDAD", "\\pictures\\", "Transfer Publi Images...:"},
        {"ARTÍCULOS", "\\pictures\\items\\", "Transfer Art. Images...:"},
        {"VENDEDORES", "\\pictures\\vendors\\", "Transfer Vend. Images...:"},
        {"FAMILIAS", "\\pictures\\families\\", "Transfer Fam. Images...:"},
        {"LOGOS", "\\pictures\\logos\\", "Transfer Logo Images...:"},
    }};
    // at() throws std::out_of_range for a category outside 1 to 5; category 4, for example, gives
    // index 3, FAMILIAS.
    return kCategories.at(static_cast<std::size_t>(category - 1));
}

bool MatchesMask(std::string_view fileName, std::string_view mask) {
    // Drops the leading "*": "*.jpeg" gives ".jpeg", so "A.JPEG" matches, while "jpeg", shorter
    // than the ending, does not.
    std::string_view ending = mask.substr(1);
    return fileName.size() >= ending.size() &&
           support::equalsNoCase(fileName.substr(fileName.size() - ending.size()), ending);
}

void DeleteByMasks(const std::filesystem::path& folder) {
    for (std::string_view mask : kRemovalMasks) {
        std::error_code ec;
        // A folder that cannot be opened sets ec and ends this mask's loop at once; an error while
        // advancing ends it as well.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code ignored;
            if (it->is_regular_file(ignored) && MatchesMask(it->path().filename().string(), mask)) {
                std::filesystem::remove(it->path(), ignored);
            }
        }
    }
}

namespace {

enum class Outcome { Copied, TooSmall, Failed };

// Steps 4 to 6 for one result: through the temporary file into the local folder.
Outcome CopyOneResult(const LocalCopyJob& job, const std::string& name) {
    // When the copy to the temporary file fails, there is nothing to remove, and the result is
    // reported as Failed.
    if (!CopyToTemporary(job.resultsFolder / name, job.temporary)) return Outcome::Failed;
    // A result that is too small is neither reported nor counted by the caller.
    Outcome outcome = Outcome::TooSmall;
    if (LargeEnoughToSend(job.temporary)) {
        std::error_code ec;
        std::filesystem::copy_file(job.temporary, job.localFolder / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        outcome = ec ? Outcome::Failed : Outcome::Copied;
    }
    std::error_code ignored;
    // Removed after both a copy and a rejection, so the next result starts without the previous
    // working copy.
    std::filesystem::remove(job.temporary, ignored);
    return outcome;
}

}  // namespace

std::size_t CopyResultsToFolder(const LocalCopyJob& job, const std::vector<std::string>& entries,
                                LocalCopyHost& host) {
    if (job.deleteFirst) {
        DeleteByMasks(job.localFolder);
        host.Pause();
    }
    std::size_t copied = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        host.SelectEntry(i);
        std::string name = TransferName(FileNamePart(entries[i]));
        host.ShowProgress(job.progress, name);
        host.Pause();
        // An empty name ends the whole copy, not just this entry; entries after it are not copied.
        if (name.empty()) break;
        Outcome outcome = CopyOneResult(job, name);
        if (outcome == Outcome::Failed) host.CopyFailed(name);
        if (outcome == Outcome::Copied) ++copied;
        host.Pause();
    }
    return copied;
}

}  // namespace pictor
