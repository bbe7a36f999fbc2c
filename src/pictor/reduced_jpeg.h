#pragma once

#include <filesystem>

#include "pictor/free_image.h"
#include "pictor/size_table.h"

namespace pictor {

// The JPEG decoder can hand a picture out at 1/2, 1/4 or 1/8 of its size for a fraction of the
// work of a full decode. A picture about to be shrunk to a thumbnail is decoded that way, as
// small as the bicubic rescale that follows can take without a visible difference.

// The largest of 1, 2, 4 and 8 that a width x height JPEG can be divided by and still be at
// least kJpegReserve times `target` in each direction. Both directions count: a picture is
// stretched to its target, so a wide one must keep its height as much as its width.
inline constexpr int kJpegReserve = 2;
int JpegReduction(unsigned width, unsigned height, PictureSize target);

// The FreeImage load flags that have the JPEG decoder divide a width x height picture by
// `reduction` (1, 2, 4 or 8). The library takes a size hint in the upper 16 bits and divides by
// the largest of 2, 4 and 8 that keeps the longer side at or above it.
int JpegReductionFlags(unsigned width, unsigned height, int reduction);

// Loads the JPEG file `path` divided by JpegReduction for `target`; an empty bitmap when it
// cannot be read.
Bitmap LoadJpegFor(const std::filesystem::path& path, PictureSize target);

}  // namespace pictor
