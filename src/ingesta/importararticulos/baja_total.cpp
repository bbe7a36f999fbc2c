// BajaTotal: every article and every key deleted outright, each article listed first.

#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/bajas.h"

namespace ingesta {

void BajaTotal(dbaccess::Database& db) {
    // One read of the rows to list and one delete per table: a row by row delete through a
    // keyset costs a statement per article, which on a full table is most of the import.
    std::vector<std::string> lineas;
    {
        auto rs = db.openRecordset("select codigo, plu from articulo");
        const std::size_t codigo = rs->fieldIndex("codigo");
        const std::size_t plu = rs->fieldIndex("plu");
        lineas.reserve(static_cast<std::size_t>(rs->recordCount()));
        for (; !rs->eof(); rs->moveNext()) {
            lineas.push_back(LineaBaja(static_cast<std::int32_t>(rs->getAt(codigo).toLong()),
                                       static_cast<std::int32_t>(rs->getAt(plu).toLong())));
        }
    }
    auto form = frmImportar();
    for (std::string& linea : lineas)
        form->Lista.addItem(std::move(linea));
    db.execute("delete from articulo");
    db.execute("delete from teclas");
}

}  // namespace ingesta
