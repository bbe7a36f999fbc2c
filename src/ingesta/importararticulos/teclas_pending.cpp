// Scale keys are filled in by a later version; until then they change nothing and each import
// logs once that they are not available.
#include "ingesta/importararticulos/aviso_pendiente.h"
#include "ingesta/importararticulos/teclas.h"

namespace ingesta {

void AsignarTecla(RegistroTecla&, dbaccess::Database&) {
    AvisarPendiente("AsignarTecla");
}

void LimpiarTeclas(RegistroTecla&, dbaccess::Database&) {
    AvisarPendiente("LimpiarTeclas");
}

}  // namespace ingesta
