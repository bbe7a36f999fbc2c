/*
 * Resets the shared article record with LimpiarRegistro, then overwrites TEC, WGH and TYP with
 * their -1 markers.
 */
#include "ingesta/frmimportar/limpia_campos.h"

#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

void limpiaCampos() {
    LimpiarRegistro();
    RegistroArticulo& r = registroArticulo();
    r.TEC.valor = -1;
    r.WGH.valor = "-1";
    r.TYP.valor = "-1";
}

}  // namespace ingesta
