/*
 * Puts the form into its import-in-progress state before a fixed-file importer runs.
 */
#include "ingesta/frmimportar/inicio_importacion.h"

#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"

namespace ingesta {

void IniciarImportacionFija(frmimportar& form) {
    VarPublics& vp = varPublics();
    vp.Exito = kExitoEnCurso;
    form.cmdimportar.setEnabled(false);
    // Eight is the size the form gives its Command1 array.
    for (int i = 0; i < 8; ++i)
        form.Command1[i].setEnabled(false);
    form.CmdFichas.setEnabled(false);
    form.CmdClientes.setEnabled(false);
    form.CmdTaras.setEnabled(false);
    form.txtfichero.setEnabled(false);
    form.LblAyuda.setCaption(
        vp.Idioma == 0 ? "Importando el Fichero. Puede tardar varios minutos. Por favor, espere"
                       : Res(152));
}

}  // namespace ingesta
