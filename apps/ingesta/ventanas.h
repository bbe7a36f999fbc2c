#pragma once

#include <string>

namespace ingesta::cli {

// Makes the windowing host current so that forms open as windows. Returns false, with the
// reason in `motivo`, when there is no display or the command was built without windows.
bool InstalarVentanas(int& argc, char** argv, std::string& motivo);

// Puts the headless host back (harmless when InstalarVentanas did not succeed).
void QuitarVentanas();

}  // namespace ingesta::cli
