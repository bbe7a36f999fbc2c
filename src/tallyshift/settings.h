#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tallyshift {

// The two values of the management application's settings file that the archiver uses.
struct Settings {
    bool cattle = false;          // value 5: move and define GTVacuno
    std::int16_t daysToKeep = 0;  // value 76: days "proctotalhistorico" leaves in place
};

// The settings file holds at most this many values, numbered from 0.
inline constexpr std::size_t kMaxSettingValues = 151;

// Splits the text of a settings file into its values, as the application's own reader does:
// values are separated by commas and by line breaks (CR LF, LF or a lone CR); blanks around an
// unquoted value are dropped; a value that starts with a double quote runs to the next double
// quote (commas included) and whatever follows it up to the separator is ignored. Every line
// gives one value more than it has separating commas, so a blank line is one empty value; the
// line break that ends the file does not start another value.
std::vector<std::string> splitSettingValues(std::string_view text);

// Reads the settings file at `path` (installation code page) and takes value 5 as the cattle
// switch and value 76 as the days to keep (0 when empty or missing).
// Throws support::RuntimeError:
//   kErrFileNotFound (53) / kErrPathFileAccess (75) when the file cannot be opened (the caller
//   shows the settings message for these and no other);
//   kErrSubscript (9) when the file holds more than kMaxSettingValues values;
//   kErrTypeMismatch (13) when value 5 is no Boolean or value 76 no number;
//   kErrOverflow (6) when value 76 does not fit 16 bits.
Settings ReadSettings(const std::filesystem::path& path);

// The Boolean reading of a settings text: "True"/"False" in any letter case, the "#TRUE#" and
// "#FALSE#" forms the application writes, or a number (non-zero is true). Anything else,
// the empty text included, throws kErrTypeMismatch.
bool settingToBool(std::string_view text);

}  // namespace tallyshift
