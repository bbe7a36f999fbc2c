/*
 * Empties a folder of its non-folder entries one level deep; a listing error ends the walk and
 * each removal error is ignored.
 */
#include "pictor/delete_files.h"

namespace pictor {

void DeleteFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_directory(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace pictor
