// LimpiarTeclas: the section keys of the record's article released.

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "ingesta/importararticulos/teclas.h"

namespace ingesta {

// Marks as deleted every undeleted key row of section t.seccion that has the current record's code
// and no equipment number. It also empties tran_tec and tran_tecSC10 and sets codigo to 0. Nothing
// is touched when both seccion and equipo are non-zero.
void LimpiarTeclas(RegistroTecla& t, dbaccess::Database& db) {
    if (t.seccion != 0 && t.equipo != 0) return;
    auto teclas =
        db.openRecordset(fmt::format("select * from teclas where codi_ident={} and codigo={} and "
                                     "isnull(numero_eqp) and borrado=false",
                                     t.seccion, registroArticulo().COD.valor));
    for (; !teclas->eof(); teclas->moveNext()) {
        EditarFila(*teclas);
        teclas->set("borrado", true);
        teclas->set("tran_tec", "");
        teclas->set("tran_tecSC10", "");
        teclas->set("codigo", 0);
        teclas->update();
    }
}

// Opens the database from PathBase when the caller's pointer is empty, and leaves it in that
// pointer for later calls.
void LimpiarTeclas(RegistroTecla& t, std::unique_ptr<dbaccess::Database>& db) {
    if (!db) db = dbaccess::Database::open(varPublics().PathBase);
    LimpiarTeclas(t, *db);
}

}  // namespace ingesta
