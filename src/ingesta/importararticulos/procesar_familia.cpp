// ProcesarArticulo, the satellite rows of an article: its family (table `fam_code`) and its
// long text (table `text15`).

#include <string>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/importararticulos/procesar_pasos.h"

namespace ingesta::procesar {

void Familia(Proceso& p) {
    const RegistroArticulo& r = p.r;
    auto familia =
        p.db.openRecordset("select * from fam_code where codi_fam=" + std::to_string(r.FAM.valor));
    if (!familia->eof()) return;
    familia->addNew();
    familia->set("codi_Fam", r.FAM.valor);
    familia->set("codi_ident", r.MOS.valor);
    familia->set("secc_maqui", r.MOS.valor);
    familia->set("txt_fam", "DPT. " + std::to_string(r.FAM.valor));
    familia->set("posicion", r.FAM.valor);
    familia->set("imagen", "");
    for (const char* visible : {"Visible", "Visible0", "Visible1", "Visible2"})
        familia->set(visible, true);
    familia->set("dpto", r.MOS.valor);
    familia->set("Index", r.FAM.valor);
    // A counter without a "dpt" column of its own (above 99) is refused by the table with an
    // error that names the column.
    familia->set("dpt" + std::to_string(r.MOS.valor), true);
    familia->update();
}

void TextoLargo(Proceso& p) {
    const RegistroArticulo& r = p.r;
    if (!r.TLarge.dado) return;
    auto texto =
        p.db.openRecordset("select * from text15 where codigo=" + std::to_string(r.COD.valor));
    if (texto->eof()) {
        texto->addNew();
        texto->set("codigo", r.COD.valor);
        texto->set("plu", r.PLU.valor);
        texto->set("mostrador", r.MOS.valor);
    } else {
        Editar(p, *texto);
    }
    texto->set("text1", r.TLarge.valor);
    texto->set("tran_txt15", "");
    texto->update();
}

}  // namespace ingesta::procesar
