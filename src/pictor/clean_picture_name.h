#pragma once

#include <string>
#include <string_view>

namespace pictor {

// The part of `path` after its last folder separator ("/"); the whole text when it has none.
std::string FileNamePart(std::string_view path);

// `name` without " ", "\", "/" and "%": the name a result file is looked for under when the
// results are sent or copied.
std::string TransferName(std::string_view name);

// The name a converted picture is saved under, before its extension is changed: TransferName,
// in lower case, with á é í ó ú ñ replaced by a e i o u n, and without ",".
// "Pan de Molde Ñ, 500g.jpg" gives "pandemolden500g.jpg".
std::string CleanPictureName(std::string_view fileName);

// `cleanName` with the source extension replaced by "png" wherever it occurs, for a picture of
// FreeImage format `format` (for JPEG, "jpg" and then "jpeg"): "bmp-logo.bmp" gives
// "png-logo.png". PNG sources keep their name.
std::string ResultName(std::string cleanName, int format);

}  // namespace pictor
