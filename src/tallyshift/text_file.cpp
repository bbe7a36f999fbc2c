/*
 * Reads a whole file as raw bytes and returns it decoded from the installation code page to UTF-8.
 * Failures become support::RuntimeError: kErrFileNotFound when nothing exists at the path, and
 * kErrPathFileAccess when the file cannot be opened or read.
 */
#include "tallyshift/text_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "support/codepage.h"
#include "support/runtime_error.h"

namespace tallyshift {

std::string readTextFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a failed existence check also reports
    // file-not-found (53).
    if (!std::filesystem::exists(path, ec)) {
        throw support::RuntimeError(support::kErrFileNotFound, "File not found: " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    // A directory can be opened but holds no text, so it counts as an access error (75) rather
    // than a missing file.
    if (!in || std::filesystem::is_directory(path, ec)) {
        throw support::RuntimeError(support::kErrPathFileAccess,
                                    "Path/File access error: " + path.string());
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw support::RuntimeError(support::kErrPathFileAccess,
                                    "Path/File access error: " + path.string());
    }
    // Lenient decoding keeps bytes the code page does not define instead of refusing the file.
    return support::CodePage::installation().decodeLenient(bytes);
}

}  // namespace tallyshift
