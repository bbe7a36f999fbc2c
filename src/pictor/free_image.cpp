#include "pictor/free_image.h"

#include <FreeImage.h>

#include "support/text.h"

namespace pictor {

void BitmapUnloader::operator()(FIBITMAP* bitmap) const noexcept {
    FreeImage_Unload(bitmap);
}

std::optional<int> FormatCode(std::string_view path) {
    std::string ending = support::toLower(support::right(path, 3));
    if (ending == "jpg" || ending == "peg") return kFormatJpeg;
    if (ending == "bmp") return kFormatBmp;
    if (ending == "gif") return kFormatGif;
    if (ending == "tif") return kFormatTiff;
    if (ending == "ico") return kFormatIco;
    if (ending == "png") return kFormatPng;
    return std::nullopt;
}

Bitmap LoadImage(int format, const std::filesystem::path& path, int flags) {
    return Bitmap(
        FreeImage_Load(static_cast<FREE_IMAGE_FORMAT>(format), path.string().c_str(), flags));
}

Bitmap RescaleImage(FIBITMAP* bitmap, int width, int height) {
    if (bitmap == nullptr || width <= 0 || height <= 0) return Bitmap();
    return Bitmap(FreeImage_Rescale(bitmap, width, height, FILTER_BICUBIC));
}

Bitmap ForJpeg(Bitmap bitmap) {
    if (!bitmap) return bitmap;
    bool fits = FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP &&
                (FreeImage_GetBPP(bitmap.get()) == 24 ||
                 (FreeImage_GetBPP(bitmap.get()) == 8 &&
                  FreeImage_GetColorType(bitmap.get()) == FIC_MINISBLACK));
    if (fits) return bitmap;
    return Bitmap(FreeImage_ConvertTo24Bits(bitmap.get()));
}

bool SaveImage(int format, FIBITMAP* bitmap, const std::filesystem::path& path, int flags) {
    if (bitmap == nullptr) return false;
    return FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(format), bitmap, path.string().c_str(),
                          flags) == 1;
}

}  // namespace pictor
