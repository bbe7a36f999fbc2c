#pragma once

#include <cstdint>
#include <filesystem>

namespace pictor {

// The most pixel memory a picture may claim: an 89-megapixel photo in 24-bit colour. The
// pictures shown on the scales are a few hundred pixels wide.
inline constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{256} << 20;
// Icons hold at most 256 x 256 pixels; this leaves room for an odd large one.
inline constexpr std::uint64_t kMaxIconPixelBytes = std::uint64_t{4} << 20;

// False when the header of the picture `path` (FreeImage format `format`) claims more pixel
// memory than kMaxPixelBytes (kMaxIconPixelBytes for an icon), or a PNG chunk claims more bytes
// than the file holds. A damaged header can claim
// gigabytes; the library then asks for them and, on a machine that grants them, spends minutes
// decoding into them, holding up the whole unattended run. Headers that cannot be read are left to
// the full load to refuse.
bool PlausiblePictureSize(int format, const std::filesystem::path& path);

}  // namespace pictor
