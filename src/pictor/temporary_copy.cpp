/*
 * Makes the working copy of a result file and judges whether a file is large enough to send. Both
 * report failure as false instead of throwing.
 */
#include "pictor/temporary_copy.h"

namespace pictor {

bool CopyToTemporary(const std::filesystem::path& source, const std::filesystem::path& temporary) {
    std::error_code ec;
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing,
                               ec);
    return !ec && std::filesystem::exists(temporary, ec);
}

bool LargeEnoughToSend(const std::filesystem::path& file) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A missing or unreadable file sets ec and so counts as too small.
    return !ec && size > kLargestIgnoredFile;
}

}  // namespace pictor
