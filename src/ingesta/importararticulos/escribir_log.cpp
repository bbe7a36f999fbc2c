#include "ingesta/importararticulos/escribir_log.h"

#include <string>

#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "support/dates.h"
#include "support/line_file.h"

namespace ingesta {

std::filesystem::path RutaLog() {
    return Ruta(varPublics().PathNTQ, "logtessel.txt");
}

void EscribirLog(std::string_view mensaje) noexcept {
    try {
        std::string linea = support::formatDateTime(support::DateTime::now());
        linea += "-->";
        linea += mensaje;
        support::appendLine(RutaLog(), linea);
    } catch (...) {
        // The log must never end an import: the line is lost.
    }
}

}  // namespace ingesta
