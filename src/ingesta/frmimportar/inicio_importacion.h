#pragma once

namespace ingesta {

class frmimportar;

// The first step of an import of a fixed master-data file: status 4 (under way); cmdimportar,
// the eight layout buttons, CmdFichas, CmdClientes, CmdTaras and txtfichero disabled (CmdFamilias
// and CmdVend keep their state); LblAyuda asks the user to wait, in the language of Idioma.
// The importer leaves the controls disabled: whoever started it enables them again.
void IniciarImportacionFija(frmimportar& form);

}  // namespace ingesta
