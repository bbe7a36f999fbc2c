#include <cstdlib>

#include "ui/qt/qt_host.h"
#include "ventanas.h"

namespace ingesta::cli {

bool InstalarVentanas(int& argc, char** argv, std::string& motivo) {
    // A display a person can see: the offscreen platform alone would open a window that nobody
    // can ever close.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0')) {
        motivo = "no display: set DISPLAY (or WAYLAND_DISPLAY) to open windows";
        return false;
    }
    ui::qt::install(argc, argv);
    return true;
}

void QuitarVentanas() {
    ui::qt::uninstall();
}

}  // namespace ingesta::cli
