#pragma once

#include <filesystem>
#include <string_view>

namespace ingesta {

// The system log: PathNTQ/logtessel.txt (an existing file of that name in any letter case is
// appended to), in the installation code page.
std::filesystem::path RutaLog();

// Appends one line to the system log: the current date and time in the system's default form
// ("dd/mm/yyyy hh:mm:ss"), "-->", then `mensaje`. The file is opened and closed for every line,
// because the management application and the other tools append to it too. Never fails: a line
// that cannot be written (missing folder, no permission, full disk) is lost.
void EscribirLog(std::string_view mensaje) noexcept;

}  // namespace ingesta
