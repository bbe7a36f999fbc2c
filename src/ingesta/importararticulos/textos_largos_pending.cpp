// Long texts are filled in by a later version; until then nothing is stored and each import
// logs once that they are not available.
#include "ingesta/importararticulos/aviso_pendiente.h"
#include "ingesta/importararticulos/textos_largos.h"

namespace ingesta {

bool GuardarTextosLargos(dbaccess::Database&, RegistroArticulo&) {
    AvisarPendiente("GuardarTextosLargos");
    return false;
}

}  // namespace ingesta
