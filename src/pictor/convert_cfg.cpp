/*
 * Loads and saves the four-line transfer settings file; CheckText writes each box so that
 * CheckValue reads it back as the same value.
 */
#include "pictor/convert_cfg.h"

#include "support/line_file.h"
#include "support/numbers.h"

namespace pictor {

namespace {

int CheckValue(const std::string& line) {
    // Any leading number but 1, such as 2 or -1, reads as unchecked.
    return support::val(line) == 1 ? 1 : 0;
}

std::string CheckText(int value) {
    // Saving maps any value but 1 to 0, so a box value of 2 is stored unchecked.
    return " " + std::to_string(value == 1 ? 1 : 0) + " ";
}

}  // namespace

TransferSettings ReadConvertCfg(const std::filesystem::path& file, TransferSettings settings) {
    std::error_code ec;
    // A folder under that name is treated as a missing file.
    if (!std::filesystem::is_regular_file(file, ec)) return settings;
    support::LineReader reader(file, support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    std::string line;
    if (reader.next(line)) settings.address = line;
    if (reader.next(line)) settings.solo = CheckValue(line);
    if (reader.next(line)) settings.borrado = CheckValue(line);
    if (reader.next(line)) settings.noLocal = CheckValue(line);
    return settings;
}

void WriteConvertCfg(const std::filesystem::path& file, const TransferSettings& settings) {
    support::LineWriter writer(file);
    writer.writeLine(settings.address);
    writer.writeLine(CheckText(settings.solo));
    writer.writeLine(CheckText(settings.borrado));
    writer.writeLine(CheckText(settings.noLocal));
    writer.close();
}

}  // namespace pictor
