#pragma once

#include <filesystem>

namespace pictor {

// Deletes every file of `folder` (its sub-folders and their files stay). Nothing here is an
// error to the caller: a missing folder or a file that cannot be deleted is passed over.
void DeleteFiles(const std::filesystem::path& folder);

}  // namespace pictor
