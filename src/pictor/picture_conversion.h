#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "pictor/free_image.h"
#include "pictor/size_table.h"

namespace pictor {

struct ConversionJob {
    std::filesystem::path resultsFolder;  // emptied, then filled with the results
    PictureSize size;                     // every result is stretched to exactly this size
    bool secondImage = false;             // results get the prefix "P_"
    unsigned threads = 1;                 // pictures converted at once
    // JPEG sources much larger than `size` decoded at a fraction of their size; off, every
    // picture is decoded whole (the reference the reduced decode is measured against).
    bool reducedJpeg = true;
};

// One converted picture: the name of its result file, without the prefix of the second image,
// and the bytes of that PNG file.
struct ConvertedPicture {
    std::string name;
    MemoryStream png;
};

// Converts the listed picture `entry` for `job`, wholly in memory, so that any number of
// pictures convert at once: read by the format of its content, made a standard bitmap,
// stretched bicubic to the job's size, and encoded as PNG; a source that is not PNG passes
// through a JPEG encoding and decoding first. Each step's bitmap is released as soon as the
// next one exists. Nothing when the picture cannot be read, scaled or encoded.
std::optional<ConvertedPicture> ConvertPicture(const ConversionJob& job, const std::string& entry);

}  // namespace pictor
