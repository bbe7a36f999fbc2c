/*
 * Reads the settings file as a list of values separated by commas and line breaks, each quoted or
 * bare, and picks two by position: value 5 is the cattle switch and value 76 the days to keep.
 * splitSettingValues walks the text with readValue, which leaves the position on the separator,
 * and skipLineBreak, which consumes it; settingToBool accepts the Boolean forms the file may hold.
 * ReadSettings rejects a file with more than kMaxSettingValues values, and a value past the end
 * reads as empty.
 */
#include "tallyshift/settings.h"

#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"
#include "tallyshift/errors.h"
#include "tallyshift/text_file.h"

namespace tallyshift {
namespace {

constexpr std::size_t kCattleValue = 5;
constexpr std::size_t kDaysToKeepValue = 76;

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Skips one line break (CR LF counts as one) at `pos`.
std::size_t skipLineBreak(std::string_view text, std::size_t pos) {
    // CR LF is consumed as one break, so it yields no empty value between; a lone CR or LF also
    // counts. `pos` must be inside the text.
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

// Reads the value that starts at `pos`; leaves `pos` on its separator (or the end).
std::string readValue(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    std::string value;
    if (pos < text.size() && text[pos] == '"') {
        // A quoted value ends at the next quote or line break, with no escaped quotes; text after
        // the closing quote up to the separator is dropped, so "a,b" x,3 gives "a,b" then "3".
        const std::size_t close = text.find_first_of("\"\r\n", pos + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        value.assign(text.substr(pos + 1, end - pos - 1));
        pos = end < text.size() && text[end] == '"' ? end + 1 : end;
        while (pos < text.size() && text[pos] != ',' && !isLineBreak(text[pos]))
            ++pos;
        return value;
    }
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ',' && !isLineBreak(text[pos]))
        ++pos;
    // A bare value is trimmed on the right; its leading blanks were already skipped.
    return std::string(support::trimRight(text.substr(start, pos - start)));
}

}  // namespace

std::vector<std::string> splitSettingValues(std::string_view text) {
    std::vector<std::string> values;
    std::size_t pos = 0;
    while (pos < text.size()) {
        values.push_back(readValue(text, pos));
        if (pos >= text.size()) break;
        if (text[pos] == ',') {
            ++pos;
            // A comma right before a line break or the end still separates an empty value.
            if (pos >= text.size() || isLineBreak(text[pos])) values.emplace_back();
            if (pos < text.size() && isLineBreak(text[pos])) pos = skipLineBreak(text, pos);
        } else {
            pos = skipLineBreak(text, pos);
        }
    }
    return values;
}

bool settingToBool(std::string_view text) {
    const std::string word = support::toLower(support::trim(text));
    if (word == "true" || word == "#true#") return true;
    if (word == "false" || word == "#false#") return false;
    // Any other number counts by value: "-1" is true, "0" is false.
    if (support::isNumeric(word)) return support::toDouble(word) != 0.0;
    throw support::RuntimeError(support::kErrTypeMismatch,
                                "Type mismatch: '" + std::string(text) + "' is no Boolean");
}

Settings ReadSettings(const std::filesystem::path& path) {
    const std::vector<std::string> values = splitSettingValues(readTextFile(path));
    if (values.size() > kMaxSettingValues) {
        throw support::RuntimeError(kErrSubscript,
                                    "Subscript out of range: the settings file holds " +
                                        std::to_string(values.size()) + " values, at most " +
                                        std::to_string(kMaxSettingValues) + " are read");
    }
    auto value = [&](std::size_t n) { return n < values.size() ? values[n] : std::string(); };
    Settings settings;
    settings.cattle = settingToBool(value(kCattleValue));
    const std::string days(support::trim(value(kDaysToKeepValue)));
    // An empty days value means 0 days kept.
    settings.daysToKeep = days.empty() ? 0 : support::toInt16(days);
    return settings;
}

}  // namespace tallyshift
