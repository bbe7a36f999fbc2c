#pragma once

#include <cstdint>
#include <filesystem>

#include "tallyshift/registro.h"

namespace tallyshift {

// What the copy engine works with, set by the start-up.
struct CopyContext {
    std::filesystem::path workingDatabase;
    std::filesystem::path baseFolder;  // holds the working database and the archive folder "S"
    std::int16_t daysToKeep = 0;       // for the job that keeps the recent days
    bool cattle = false;               // GTVacuno is moved and defined in new archives
    Registro registro{""};
};

}  // namespace tallyshift
