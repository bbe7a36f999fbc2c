/*
 * Maps Windows-style relative paths onto the program root. Existing components are matched without
 * regard to case through support::findNoCase, and the rest is appended as written.
 */
#include "pictor/program_folder.h"

#include "support/files.h"
#include "support/install_layout.h"

namespace pictor {

ProgramFolder::ProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}

ProgramFolder ProgramFolder::locate() {
    return ProgramFolder(support::workingFolder("PICTOR_HOME", "pictor", support::programFolder()));
}

std::filesystem::path ProgramFolder::operator()(std::string_view windowsPath) const {
    std::filesystem::path result = root_;
    bool existing = true;
    while (!windowsPath.empty()) {
        std::size_t cut = windowsPath.find('\\');
        std::string_view component = windowsPath.substr(0, cut);
        windowsPath = cut == std::string_view::npos ? "" : windowsPath.substr(cut + 1);
        // Leading, trailing or doubled backslashes yield empty components that are skipped, so
        // "\resul\" and "resul" map alike.
        if (component.empty()) continue;
        if (existing) {
            if (auto found = support::findNoCase(result, component)) {
                result = *found;
                continue;
            }
            // Nothing can exist beneath a missing component, so the case-insensitive lookups stop
            // here for the rest of the path.
            existing = false;
        }
        result /= std::string(component);
    }
    return result;
}

}  // namespace pictor
