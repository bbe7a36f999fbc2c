/*
 * Windowed build: the Qt host is installed only when a display is present and can be opened, and
 * `motivo` says which of those two steps failed.
 */
#include "ui/host.h"
#include "ui/qt/qt_host.h"
#include "ventanas.h"

namespace ingesta::cli {

bool InstalarVentanas(int& argc, char** argv, std::string& motivo) {
    if (!ui::displayPresent()) {
        motivo = "no display: set DISPLAY (or WAYLAND_DISPLAY) to open windows";
        return false;
    }
    if (ui::qt::installForDisplay(argc, argv) == nullptr) {
        motivo = "the display cannot be opened";
        return false;
    }
    return true;
}

void QuitarVentanas() {
    ui::qt::uninstall();
}

}  // namespace ingesta::cli
