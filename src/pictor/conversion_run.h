#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pictor/picture_conversion.h"

namespace pictor {

// What a processing run needs from the window that runs it. Called only on the thread that
// called RunConversion.
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;
    // Sleep a moment and let the window handle its pending events (the user may press "Parar").
    virtual void Pause() = 0;
    // Highlight picture `index` of the list: it is being converted.
    virtual void SelectEntry(std::size_t index) = 0;
    // Picture `index` was saved into the results folder.
    virtual void PictureConverted(std::size_t index) = 0;
    // Picture `index` could not be read, scaled or saved; nothing was saved under its name.
    virtual void PictureSkipped(std::size_t index) = 0;
    virtual bool StopRequested() = 0;
};

// Converts every picture of `entries` into a PNG file of `job.size` in the results folder,
// which is emptied first when there is at least one entry. Pictures convert on `job.threads`
// threads, but everything anyone can see happens in list order on the calling thread, as if one
// picture were converted after the other: the host hears of picture i (selected, then converted
// or skipped) after every picture before it, and picture i's file is written then, so of two
// pictures with one result name the later in the list wins. A picture that cannot be read,
// scaled or saved is skipped and the run goes on; each picture's bitmaps are its own. When the
// host asks to stop, the run ends after the current picture: no later picture's file is
// written, and no later picture is begun. An error thrown while converting a picture ends the
// run when that picture's turn comes. Returns the number of pictures saved.
std::size_t RunConversion(const ConversionJob& job, const std::vector<std::string>& entries,
                          ConversionHost& host);

}  // namespace pictor
