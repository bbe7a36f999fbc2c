#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace tallyshift {

// The hand-off file the management application writes before it starts the archiver.
struct Handoff {
    std::string workingDatabase;  // line 1: path of the working database
    std::string settingsFile;     // line 2: path of the application's settings file
    std::string job;              // line 3: "proctotalhistorico" or "procsiosi", any case
    std::string reserved;         // line 4
    std::string userFlag;         // line 5: "Y" when a user is logged in
    std::string userName;         // line 6
    std::string userLevel;        // line 7
};

inline constexpr std::size_t kHandoffLines = 7;

// Splits `text` into its first seven lines. Lines end with CR LF, LF or a lone CR; the ending
// is not part of the line; the line break that ends the text does not start another line.
// Throws support::RuntimeError kErrInputPastEnd (62) when the text holds fewer than 7 lines.
Handoff parseHandoff(std::string_view text);

// Reads and parses the hand-off file at `path` (installation code page).
// Throws what readTextFile() and parseHandoff() throw.
Handoff readHandoff(const std::filesystem::path& path);

}  // namespace tallyshift
