/*
 * Counts the imports running on this thread with a scoped guard, and holds back a workspace close
 * asked for during an import. CerrarEspacioDeTrabajo only sets CierrePendiente while the count is
 * above zero. The guard whose destructor brings the count to zero then does the close.
 */
#include "ingesta/control/en_importacion.h"

#include <exception>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/escribir_log.h"

namespace ingesta {

namespace {

// A std::exception from the close is logged and not rethrown, because the guard's destructor also
// calls this.
void cerrarAhora() {
    try {
        if (dbaccess::Database::openCount() > 0) dbaccess::Database::closeAll();
    } catch (const std::exception& e) {
        const ErrorAtrapado error = Atrapar(e);
        EscribirLog(
            fmt::format("Err. Cerrando WorkSpace: {} Desc.:{}", error.numero, error.descripcion));
    }
}

}  // namespace

EnImportacion::EnImportacion() {
    ++varPublics().ImportacionesEnCurso;
}

EnImportacion::~EnImportacion() {
    VarPublics& vp = varPublics();
    // The check keeps the count from dropping below zero.
    if (vp.ImportacionesEnCurso > 0) --vp.ImportacionesEnCurso;
    // Nested guards each decrement, and only the last one acts. The flag is cleared before the
    // close, so the request is used up even if the close fails.
    if (vp.ImportacionesEnCurso > 0 || !vp.CierrePendiente) return;
    vp.CierrePendiente = false;
    cerrarAhora();
}

bool HayImportacionEnCurso() {
    return varPublics().ImportacionesEnCurso > 0;
}

void CerrarEspacioDeTrabajo() {
    if (HayImportacionEnCurso()) {
        varPublics().CierrePendiente = true;
        return;
    }
    cerrarAhora();
}

}  // namespace ingesta
