// ProcesarArticulo, the price range of an article (table `tramos`) and its tariffs.

#include <string>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/importararticulos/procesar_pasos.h"

namespace ingesta::procesar {

namespace {

std::unique_ptr<dbaccess::Recordset> TramoVigente(Proceso& p) {
    return p.db.openRecordset("select * from tramos where borrado=false and codigo=" +
                              std::to_string(p.r.COD.valor));
}

// Writes the record's two ranges on the range row in edit or add mode, and saves it. The
// second range is written even when the record gave none, as zeros.
void EscribirTramo(Proceso& p, dbaccess::Recordset& tramo) {
    RegistroArticulo& r = p.r;
    for (Dato<std::int32_t>* limite : {&r.TRM1, &r.TRM2}) {
        if (limite->valor == -1) limite->valor = 0;
    }
    for (Dato<double>* precio : {&r.PRC1, &r.PRC2}) {
        if (precio->valor == -1) precio->valor = 0;
    }
    tramo.set("borrado", false);
    tramo.set("tran_tramo", "");
    tramo.set("codigo", r.COD.valor);
    tramo.set("tramo1", r.TRM1.valor / 1000.0);
    tramo.set("euros1", r.PRC1.valor / 100);
    tramo.set("precio1", 1);
    tramo.set("tramo2", r.TRM2.valor / 1000.0);
    tramo.set("euros2", r.PRC2.valor / 100);
    tramo.set("precio2", 1);
    tramo.update();
}

// Starts using ranges: the article is marked and `tramo` (a row put into edit mode, or a new
// one) takes the ranges.
void EmpezarTramos(Proceso& p, dbaccess::Recordset& tramo) {
    p.articulos.set("usatramos", true);
    p.articulos.set("tran_plu", "");
    EscribirTramo(p, tramo);
    p.tramosCambiados = true;
    p.traza("Posición M.B-4");
}

}  // namespace

void TramoArticuloNuevo(Proceso& p) {
    auto tramo = TramoVigente(p);
    if (tramo->eof()) {
        tramo->addNew();
    } else {
        Editar(p, *tramo);
    }
    EmpezarTramos(p, *tramo);
}

void TramosArticuloExistente(Proceso& p) {
    dbaccess::Recordset& rs = p.articulos;
    const bool usaba = rs.get("usatramos").toBool();
    if (!usaba && p.usaTramos) {
        // A withdrawn range row is taken again before the table grows.
        auto tramo = p.db.openRecordset("select * from tramos where borrado=true");
        if (tramo->eof()) {
            tramo->addNew();
        } else {
            Editar(p, *tramo);
        }
        EmpezarTramos(p, *tramo);
    } else if (usaba && p.usaTramos) {
        auto tramo = TramoVigente(p);
        if (!tramo->eof()) {
            Editar(p, *tramo);
            EscribirTramo(p, *tramo);
            rs.set("tran_plu", "");
            p.tramosCambiados = true;
        }
        p.traza("Posición M.B-5");
    } else if (usaba && !p.usaTramos) {
        rs.set("usatramos", false);
        rs.set("tran_plu", "");
        auto tramo = TramoVigente(p);
        p.traza("Posición M.B-6");
        if (!tramo->eof()) {
            Editar(p, *tramo);
            tramo->set("borrado", true);
            tramo->update();
        }
        p.tramosCambiados = true;
        p.traza("Posición M.B-7");
    }
}

void EscribirTarifas(Proceso& p) {
    for (int n = 1; n < kTarifas; ++n) {
        const Dato<double>& tarifa = p.r.TARIF[static_cast<size_t>(n)];
        if (tarifa.dado) p.articulos.set("tar" + std::to_string(n), tarifa.valor / 100);
    }
}

}  // namespace ingesta::procesar
