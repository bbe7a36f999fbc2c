/*
 * Sets the marker flags of VarPublics from whether named files exist in the control folder. The
 * folder is looked up again for each file.
 */
#include "ingesta/control/marcadores.h"

#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"

namespace ingesta {

void CalcularMarcadores(VarPublics& vp) {
    vp.SUPECO = ExisteEnCarpetaControl("SUPECO.SUP");
    vp.NOTEXT = ExisteEnCarpetaControl("NOTEXT.TXT");
    if (ExisteEnCarpetaControl("bdp.txt")) vp.bdp = true;
    if (ExisteEnCarpetaControl("bdpnot.txt")) vp.bdpnot = true;
    // Either file alone turns cocobio on.
    vp.cocobio = ExisteEnCarpetaControl("cocobio.cfg") || ExisteEnCarpetaControl("asigfam.cfg");
    vp.famplu = ExisteEnCarpetaControl("famplu.pos");
    vp.gestmag = ExisteEnCarpetaControl("gestmag.imp");
    // Both layout files must exist for CodigoComoPlu.
    vp.CodigoComoPlu = ExisteEnCarpetaControl("etc/modifica.bal.fia") &&
                       ExisteEnCarpetaControl("etc/articulo.bal.fia");
    vp.numtiqueunico = ExisteEnCarpetaControl("numtiqueunico");
}

}  // namespace ingesta
