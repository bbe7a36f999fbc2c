#include "pictor/conversion_run.h"

#include "pictor/clean_picture_name.h"
#include "pictor/delete_files.h"
#include "pictor/free_image.h"

namespace pictor {

namespace {

// Saves `bitmap` as the PNG result `destination`; a failed save leaves no file behind.
bool SaveResult(FIBITMAP* bitmap, const std::filesystem::path& destination) {
    if (SaveImage(kFormatPng, bitmap, destination, 0)) return true;
    std::error_code ignored;
    std::filesystem::remove(destination, ignored);
    return false;
}

// Steps 4 to 10 for one picture. The intermediate is deleted before it is written, so a
// failed write can never hand the previous picture's pixels to this one.
bool ConvertPicture(const ConversionJob& job, const std::string& entry, int format) {
    Bitmap loaded = ToStandardBitmap(LoadPicture(format, entry));
    Bitmap scaled = RescaleImage(loaded.get(), job.size.width, job.size.height);
    loaded.reset();
    if (!scaled) return false;
    std::string name = CleanPictureName(FileNamePart(entry));
    std::string prefix = job.secondImage ? "P_" : "";
    if (format == kFormatPng) return SaveResult(scaled.get(), job.resultsFolder / (prefix + name));

    std::error_code ignored;
    std::filesystem::remove(job.intermediate, ignored);
    bool saved = SaveImage(kFormatJpeg, ForJpeg(std::move(scaled)).get(), job.intermediate, 0);
    if (!saved) return false;
    Bitmap reloaded = LoadImage(kFormatJpeg, job.intermediate, 0);
    if (!reloaded) return false;
    name = ResultName(std::move(name), format);
    return SaveResult(reloaded.get(), job.resultsFolder / (prefix + name));
}

}  // namespace

std::size_t RunConversion(const ConversionJob& job, const std::vector<std::string>& entries,
                          ConversionHost& host) {
    if (!entries.empty()) DeleteFiles(job.resultsFolder);
    std::size_t converted = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        host.Pause();
        std::optional<int> format = FormatCode(entries[i]);
        host.SelectEntry(i);
        if (format && ConvertPicture(job, entries[i], *format)) {
            ++converted;
            host.PictureConverted(i);
        } else {
            host.PictureSkipped(i);
        }
        host.Pause();
        if (host.StopRequested()) break;
    }
    return converted;
}

}  // namespace pictor
