/*
 * Reads a launch argument text by fixed character positions into a CommandLine, and maps the
 * chosen category to the source folder a run empties afterwards.
 */
#include "pictor/command_line.h"

#include "pictor/size_table.h"
#include "support/text.h"

namespace pictor {

namespace {

constexpr std::size_t kSettingsAfter = 12;

std::optional<int> CategoryOfLetter(std::string_view letter) {
    std::string upper = support::toUpper(letter);
    if (upper == "P") return kCatPubli;
    if (upper == "A") return kCatItems;
    if (upper == "V") return kCatVendors;
    if (upper == "F") return kCatFamilies;
    return std::nullopt;
}

int CheckAt(std::string_view text, std::size_t position) {
    return support::mid(text, position, 1) == "1" ? 1 : 0;
}

}  // namespace

bool CommandLine::convertsAndTransfers() const {
    // A text with no valid letter has no category, which also counts as converting and sending.
    return category != kCatItems;
}

CommandLine ParseCommandLine(std::string_view argumentText) {
    CommandLine result;
    std::string_view trimmed = support::trim(argumentText);
    if (support::charLength(trimmed) > kSettingsAfter) {
        TransferSettings settings;
        settings.solo = CheckAt(trimmed, 3);
        settings.borrado = CheckAt(trimmed, 4);
        settings.noLocal = CheckAt(trimmed, 5);
        settings.address = std::string(support::trim(support::mid(argumentText, 6)));
        result.settings = settings;
    }
    result.category = CategoryOfLetter(support::mid(argumentText, 2, 1));
    return result;
}

std::optional<std::string> SourceFolderToEmpty(const CommandLine& commandLine) {
    // A missing category becomes 0, which no case matches, so nothing is emptied.
    switch (commandLine.category.value_or(0)) {
        case kCatPubli:
            return "\\publi";
        case kCatItems:
            return "\\items";
        case kCatVendors:
            return "\\vendors";
        case kCatFamilies:
            return "\\families";
        default:
            return std::nullopt;
    }
}

}  // namespace pictor
