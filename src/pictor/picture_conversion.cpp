/*
 * Converts one listed picture wholly in memory. The format comes from the content. Large JPEG
 * sources may be decoded reduced. The bitmap is then scaled to the job's size, sources other than
 * PNG pass through JPEG, and the result is encoded as PNG.
 */
#include "pictor/picture_conversion.h"

#include "pictor/clean_picture_name.h"

namespace pictor {

namespace {

// The JPEG intermediate: the scaled bitmap as the library's default JPEG quality leaves it.
Bitmap ThroughJpeg(Bitmap scaled) {
    MemoryStream jpeg = SaveToMemory(kFormatJpeg, ForJpeg(std::move(scaled)).get(), 0);
    return LoadFromMemory(kFormatJpeg, jpeg.get(), 0);
}

}  // namespace

std::optional<ConvertedPicture> ConvertPicture(const ConversionJob& job, const std::string& entry) {
    std::optional<int> format = FormatCode(entry);
    if (!format) return std::nullopt;
    std::optional<PictureSize> reduceFor;
    // reduceFor stays empty when reducedJpeg is off, so the whole picture is decoded.
    if (job.reducedJpeg) reduceFor = job.size;
    Bitmap loaded = ToStandardBitmap(LoadPicture(*format, entry, reduceFor));
    Bitmap scaled = RescaleImage(loaded.get(), job.size.width, job.size.height);
    loaded.reset();
    if (!scaled) return std::nullopt;
    std::string name = CleanPictureName(FileNamePart(entry));
    if (*format != kFormatPng) {
        scaled = ThroughJpeg(std::move(scaled));
        if (!scaled) return std::nullopt;
        // Only sources other than PNG get a result name changed by ResultName for their format.
        name = ResultName(std::move(name), *format);
    }
    MemoryStream png = SaveToMemory(kFormatPng, scaled.get(), 0);
    if (!png) return std::nullopt;
    return ConvertedPicture{std::move(name), std::move(png)};
}

}  // namespace pictor
