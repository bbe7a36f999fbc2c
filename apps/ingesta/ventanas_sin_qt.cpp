/*
 * Build without windows: installing always fails with a fixed reason, and removing does nothing.
 */
#include "ventanas.h"

namespace ingesta::cli {

bool InstalarVentanas(int& /*argc*/, char** /*argv*/, std::string& motivo) {
    motivo = "this ingesta was built without windows (TESSEL_WITH_QT=OFF)";
    return false;
}

void QuitarVentanas() {}

}  // namespace ingesta::cli
