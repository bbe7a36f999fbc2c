/*
 * Holds the twelve target-size entries of the categories. They start at built-in defaults, the
 * first ten can be overwritten from the size settings file, and each category gets one
 * width-height pair.
 */
#include "pictor/size_table.h"

#include <fmt/format.h>

#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"

namespace pictor {

namespace {
// Only ten entries are read, so the second article image pair at index 10 and 11 always keeps its
// default.
constexpr std::size_t kReadEntries = 10;
constexpr std::size_t kSecondImage = 10;
}  // namespace

SizeTable::SizeTable() : entries_{800, 347, 90, 90, 90, 90, 90, 90, 432, 100, 460, 347} {}

void SizeTable::readCfgConvert(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    support::LineReader reader(file, support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    std::string line;
    // Stops at the tenth line or at end of file, whichever comes first; the entries after a short
    // file keep their earlier values.
    for (std::size_t i = 0; i < kReadEntries && reader.next(line); ++i) {
        try {
            entries_[i] = support::toInt16(support::val(line));
        } catch (const support::RuntimeError&) {
            // Overflow: the entry keeps its value.
        }
    }
}

std::optional<PictureSize> SizeTable::forCategory(int category, bool secondImage) const {
    if (category < kCatPubli || category > kCatLogos) return std::nullopt;
    // Each category owns the pair that starts at (category - 1) * 2. Logos (5) reads entries 8 and
    // 9, 432x100 by default; Items with secondImage reads 10 and 11 instead.
    std::size_t first = static_cast<std::size_t>(category - 1) * 2;
    if (category == kCatItems && secondImage) first = kSecondImage;
    return PictureSize{entries_[first], entries_[first + 1]};
}

std::string CaptionWithSize(std::string_view caption, PictureSize size) {
    return fmt::format("{} ({}x{})", caption, size.width, size.height);
}

}  // namespace pictor
