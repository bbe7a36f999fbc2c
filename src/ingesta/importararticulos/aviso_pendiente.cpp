/*
 * Logs, at most once per routine name on each thread, that the routine is not available yet. The
 * set of names already warned is cleared by OlvidarAvisosPendientes.
 */
#include "ingesta/importararticulos/aviso_pendiente.h"

#include <set>
#include <string>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/escribir_log.h"

namespace ingesta {

namespace {
// std::less<> makes the set transparent, so contains can take the string_view without building a
// std::string.
thread_local std::set<std::string, std::less<>> avisados;
}

void AvisarPendiente(std::string_view rutina) {
    if (avisados.contains(rutina)) return;
    avisados.emplace(rutina);
    const bool espanol = varPublics().Idioma == 0;
    EscribirLog(std::string(rutina) +
                (espanol ? ": no disponible en esta versión" : ": not available in this version"));
}

void OlvidarAvisosPendientes() {
    avisados.clear();
}

}  // namespace ingesta
