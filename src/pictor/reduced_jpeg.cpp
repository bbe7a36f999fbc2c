/*
 * Picks how much the JPEG decoder should divide a picture for a thumbnail target, and loads it
 * that way. LoadJpegFor reads the header alone for the size, chooses the factor with JpegReduction
 * and turns it into load flags with JpegReductionFlags.
 */
#include "pictor/reduced_jpeg.h"

#include <FreeImage.h>

#include <algorithm>

namespace pictor {

int JpegReduction(unsigned width, unsigned height, PictureSize target) {
    const long needWidth = long{kJpegReserve} * target.width;
    const long needHeight = long{kJpegReserve} * target.height;
    // Largest first, so the first factor that meets both needs wins. For 4000x3000 to 90x90,
    // 180x180 is needed; 500x375 at 8 passes, giving 8.
    for (int reduction : {8, 4, 2}) {
        // The decoder rounds a divided side up.
        const long w = (long{width} + reduction - 1) / reduction;
        const long h = (long{height} + reduction - 1) / reduction;
        if (w >= needWidth && h >= needHeight) return reduction;
    }
    return 1;
}

int JpegReductionFlags(unsigned width, unsigned height, int reduction) {
    if (reduction <= 1) return JPEG_DEFAULT;
    const unsigned hint = std::max(width, height) / static_cast<unsigned>(reduction);
    // Capped at 15 bits before the shift into the upper half, so the int result stays
    // non-negative.
    return static_cast<int>(std::min(hint, 0x7fffu) << 16);
}

Bitmap LoadJpegFor(const std::filesystem::path& path, PictureSize target) {
    Bitmap header = LoadImage(kFormatJpeg, path, FIF_LOAD_NOPIXELS);
    if (!header) return header;
    const unsigned width = FreeImage_GetWidth(header.get());
    const unsigned height = FreeImage_GetHeight(header.get());
    // The header bitmap is released before the full load, so the two are never held at once.
    header.reset();
    return LoadImage(kFormatJpeg, path,
                     JpegReductionFlags(width, height, JpegReduction(width, height, target)));
}

}  // namespace pictor
