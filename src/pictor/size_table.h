#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pictor {

// Picture categories: the five option buttons in their order, and the results folder, which is
// only ever listed.
inline constexpr int kCatPubli = 1;
inline constexpr int kCatItems = 2;
inline constexpr int kCatVendors = 3;
inline constexpr int kCatFamilies = 4;
inline constexpr int kCatLogos = 5;
inline constexpr int kCatResults = 6;

struct PictureSize {
    std::int16_t width = 0;
    std::int16_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Target sizes of the categories: width and height of Publi, Items, Vendors, Families and Logos,
// then the second article image, twelve entries in all.
class SizeTable {
  public:
    // The defaults: 800x347, 90x90, 90x90, 90x90, 432x100 and 460x347.
    SizeTable();

    // Overwrites entries 1 to 10 from the lines of `file` (the size settings file), one value a
    // line: the leading number of the line rounded to 16 bits, halves to even (empty or
    // non-numeric gives 0). A shorter file changes only the entries it has; later lines are
    // ignored; a missing file changes nothing. A value out of the 16-bit range leaves its
    // entry as it was, so that one typing slip does not stop the program from starting.
    void readCfgConvert(const std::filesystem::path& file);

    // The size a run scales category 1 to 5 to; the second article image when `secondImage`
    // and the category is 2. Nothing for any other category: the results have no size.
    std::optional<PictureSize> forCategory(int category, bool secondImage) const;

    std::int16_t entry(std::size_t index) const { return entries_.at(index); }

  private:
    std::array<std::int16_t, 12> entries_;
};

// `caption` + " (" + width + "x" + height + ")", e.g. "Publicidad (800x347)".
std::string CaptionWithSize(std::string_view caption, PictureSize size);

}  // namespace pictor
