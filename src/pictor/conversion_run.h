#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "pictor/size_table.h"

namespace pictor {

// What a processing run needs from the window that runs it.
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

struct ConversionJob {
    std::filesystem::path resultsFolder;  // emptied, then filled with the results
    std::filesystem::path intermediate;   // the JPEG file non-PNG pictures pass through
    PictureSize size;                     // every result is stretched to exactly this size
    bool secondImage = false;             // results get the prefix "P_"
};

// Converts every picture of `entries`, first to last, into a PNG file of `job.size` in the
// results folder, which is emptied first when there is at least one entry. A picture that
// cannot be read, scaled or saved is skipped (the host hears of it) and the run goes on; each
// picture's bitmaps are its own, so no picture is ever saved from another one's pixels. Stops
// after the current picture when the host asks to. Returns the number of pictures saved.
std::size_t RunConversion(const ConversionJob& job, const std::vector<std::string>& entries,
                          ConversionHost& host);

}  // namespace pictor
