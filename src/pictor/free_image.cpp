/*
 * Wraps the FreeImage calls the converter needs: naming a format by extension or content, loading,
 * bringing any pixel type to 8 bits per channel, rescaling, preparing for JPEG, and saving to
 * files or memory streams. Bitmaps and streams are owned through Bitmap and MemoryStream, so a
 * replaced or failed result is released with its owner. The one shared state is the serialLoads
 * mutex: ContentFormat always takes it, LoadImage only for formats outside LoadsInParallel, and
 * LoadPicture calls ContentFormat, which releases it, before LoadImage, so the lock is never asked
 * for twice at once.
 */
#include "pictor/free_image.h"

#include <FreeImage.h>

#include <cstdio>
#include <mutex>

#include "pictor/picture_size_check.h"
#include "pictor/reduced_jpeg.h"
#include "support/text.h"

namespace pictor {

namespace {

// Maps 0-1 to 0-255 with rounding: 0.5 gives 127.5 + 0.5, stored as 128; negatives and NaN give 0,
// anything from 1 up gives 255.
BYTE UnitToByte(float value) {
    if (!(value > 0.0f)) return 0;  // NaN too
    if (value >= 1.0f) return 255;
    return static_cast<BYTE>(value * 255.0f + 0.5f);
}

// The library only tone-maps float colour, which changes the picture's colours; a float picture
// meant for display holds 0 to 1 per channel, so that range is taken as it is.
Bitmap FloatToBitmap(FIBITMAP* bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    // Only FIT_FLOAT, FIT_RGBF and FIT_RGBAF are passed in by ToStandardBitmap, so any other type
    // is read as four channels.
    const unsigned channels = type == FIT_FLOAT ? 1 : type == FIT_RGBF ? 3 : 4;
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    Bitmap out(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height),
                                  static_cast<int>(channels * 8)));
    if (!out) return out;
    // An 8-bit bitmap is drawn through a palette; a rising grey ramp makes each byte the grey of
    // that level.
    if (channels == 1) {
        RGBQUAD* palette = FreeImage_GetPalette(out.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    for (unsigned y = 0; y < height; ++y) {
        const float* in = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
        BYTE* pixel = FreeImage_GetScanLine(out.get(), y);
        // Both rows advance by the channel count, floats in and bytes out: the 24- and 32-bit rows
        // hold 3 or 4 bytes per pixel, in the library's RGBA byte order.
        for (unsigned x = 0; x < width; ++x, in += channels, pixel += channels) {
            if (channels == 1) {
                pixel[0] = UnitToByte(in[0]);
                continue;
            }
            pixel[FI_RGBA_RED] = UnitToByte(in[0]);
            pixel[FI_RGBA_GREEN] = UnitToByte(in[1]);
            pixel[FI_RGBA_BLUE] = UnitToByte(in[2]);
            if (channels == 4) pixel[FI_RGBA_ALPHA] = UnitToByte(in[3]);
        }
    }
    return out;
}

bool LoadsInParallel(int format) {
    switch (format) {
        case kFormatBmp:
        case kFormatIco:
        case kFormatJpeg:
        case kFormatPng:
        case kFormatTiff:
        case kFormatGif:
            return true;
        default:
            return false;
    }
}

std::mutex serialLoads;

}  // namespace

void MemoryCloser::operator()(FIMEMORY* stream) const noexcept {
    FreeImage_CloseMemory(stream);
}

void BitmapUnloader::operator()(FIBITMAP* bitmap) const noexcept {
    FreeImage_Unload(bitmap);
}

std::optional<int> FormatCode(std::string_view path) {
    // Only the last three characters count: "photo.JPEG" gives "peg", hence the "peg" entry.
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
    // The size check reads the header through the same codec, so it shares the load's lock.
    std::unique_lock<std::mutex> serial;
    // The default-constructed lock holds nothing; it takes serialLoads only here and keeps it
    // through the size check and the load, until return.
    if (!LoadsInParallel(format)) serial = std::unique_lock(serialLoads);
    if (!PlausiblePictureSize(format, path)) return Bitmap();
    return Bitmap(
        FreeImage_Load(static_cast<FREE_IMAGE_FORMAT>(format), path.string().c_str(), flags));
}

std::optional<int> ContentFormat(const std::filesystem::path& path) {
    // A content no earlier format claims reaches the camera raw check, which opens it with the
    // raw library.
    std::lock_guard serial(serialLoads);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.string().c_str(), 0);
    if (format == FIF_UNKNOWN) return std::nullopt;
    return static_cast<int>(format);
}

Bitmap LoadPicture(int extensionFormat, const std::filesystem::path& path,
                   std::optional<PictureSize> reduceFor) {
    // A ".ico" holding PNG data gets the PNG code here and loads as PNG; reduction applies only
    // when the content itself is JPEG.
    const int format = ContentFormat(path).value_or(extensionFormat);
    if (format == kFormatJpeg && reduceFor) return LoadJpegFor(path, *reduceFor);
    return LoadImage(format, path, 0);
}

Bitmap ToStandardBitmap(Bitmap bitmap) {
    // The moved-in bitmap is unloaded when this returns, after any converted copy has been made
    // from it.
    if (!bitmap) return bitmap;
    FIBITMAP* b = bitmap.get();
    switch (FreeImage_GetImageType(b)) {
        case FIT_BITMAP:
            return bitmap;
        case FIT_UINT16:
            return Bitmap(FreeImage_ConvertTo8Bits(b));
        case FIT_RGB16:
            return Bitmap(FreeImage_ConvertTo24Bits(b));
        case FIT_RGBA16:
            return Bitmap(FreeImage_ConvertTo32Bits(b));
        case FIT_FLOAT:
        case FIT_RGBF:
        case FIT_RGBAF:
            return FloatToBitmap(b);
        default:
            return Bitmap(FreeImage_ConvertToStandardType(b, TRUE));
    }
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

MemoryStream SaveToMemory(int format, FIBITMAP* bitmap, int flags) {
    if (bitmap == nullptr) return MemoryStream();
    MemoryStream stream(FreeImage_OpenMemory());
    if (!stream) return stream;
    // A failed save closes the stream, so callers get an empty one rather than partial bytes.
    if (!FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(format), bitmap, stream.get(),
                                flags))
        stream.reset();
    return stream;
}

Bitmap LoadFromMemory(int format, FIMEMORY* stream, int flags) {
    // Seeking to 0 lets a stream just filled by SaveToMemory be read from its first byte.
    if (stream == nullptr || !FreeImage_SeekMemory(stream, 0, SEEK_SET)) return Bitmap();
    return Bitmap(FreeImage_LoadFromMemory(static_cast<FREE_IMAGE_FORMAT>(format), stream, flags));
}

bool WriteMemory(FIMEMORY* stream, const std::filesystem::path& path) {
    BYTE* data = nullptr;
    DWORD size = 0;
    // The bytes stay owned by the stream; nothing here frees them.
    if (stream == nullptr || !FreeImage_AcquireMemory(stream, &data, &size)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    // fclose is checked too, since buffered bytes may fail to reach the file only on closing.
    return std::fclose(file) == 0 && written;
}

}  // namespace pictor
