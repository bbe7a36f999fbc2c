/*
 * Turns a picture's file name into the names its converted copy is saved and looked up under, by
 * plain text substitution. TransferName strips spaces, slashes and percent signs; CleanPictureName
 * builds on it with lower case, plain letters and no commas; ResultName then swaps the extension
 * text for png.
 */
#include "pictor/clean_picture_name.h"

#include "pictor/free_image.h"
#include "support/text.h"

namespace pictor {

namespace {

// The search resumes just past each inserted text, so an insertion is never searched again: "aaa"
// with "a" to "aa" gives "aaaaaa" and ends. With an empty `to`, as in RemoveAll, it resumes at the
// same place, so ",," loses both commas.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string RemoveAll(std::string text, std::string_view what) {
    return ReplaceAll(std::move(text), what, "");
}

}  // namespace

std::string FileNamePart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string TransferName(std::string_view name) {
    std::string result(name);
    for (std::string_view unwanted : {" ", "\\", "/", "%"})
        result = RemoveAll(result, unwanted);
    return result;
}

std::string CleanPictureName(std::string_view fileName) {
    std::string name = support::toLower(TransferName(fileName));
    // "Ñ" has its own entry, so the result does not rest on whether toLower changes letters
    // outside ASCII.
    static constexpr std::pair<std::string_view, std::string_view> kLetters[] = {
        {"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}, {"ñ", "n"}, {"Ñ", "n"}};
    for (auto [accented, plain] : kLetters)
        name = ReplaceAll(name, accented, plain);
    return RemoveAll(name, ",");
}

std::string ResultName(std::string cleanName, int format) {
    switch (format) {
        case kFormatJpeg:
            return ReplaceAll(ReplaceAll(std::move(cleanName), "jpg", "png"), "jpeg", "png");
        case kFormatBmp:
            return ReplaceAll(std::move(cleanName), "bmp", "png");
        case kFormatGif:
            return ReplaceAll(std::move(cleanName), "gif", "png");
        case kFormatTiff:
            return ReplaceAll(std::move(cleanName), "tif", "png");
        case kFormatIco:
            return ReplaceAll(std::move(cleanName), "ico", "png");
        default:
            return cleanName;
    }
}

}  // namespace pictor
