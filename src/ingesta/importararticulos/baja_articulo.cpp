// BajaArticulo: the withdrawal of one article, in the order the import has always taken it:
// the record's section, the article, its row, then the sections and keys of its machine
// section when nothing of that machine section is left to send.

#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/bajas.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

namespace {

bool SeccionViva(dbaccess::Database& db, std::int32_t codiIdent) {
    return !db
                .openRecordset(fmt::format(
                    "select * from seccion where borrado=false and codi_ident={}", codiIdent))
                ->eof();
}

// The code of the live article with PLU `plu` in counter `mos`; 0 when there is none.
std::int32_t CodigoPorPlu(dbaccess::Database& db, std::int32_t plu, std::int32_t mos) {
    auto rs = db.openRecordset(fmt::format(
        "select codigo from articulo where borrado=false and plu={} and codi_ident={}", plu, mos));
    return rs->eof() ? 0 : static_cast<std::int32_t>(rs->get("codigo").toLong());
}

std::unique_ptr<dbaccess::Recordset> AbrirArticulo(dbaccess::Database& db,
                                                   const RegistroArticulo& r, bool porPlu) {
    if (porPlu) {
        return db.openRecordset(
            fmt::format("select * from articulo where borrado=false and plu={} and codi_ident={}",
                        r.PLU.valor, r.MOS.valor));
    }
    return db.openRecordset(
        fmt::format("select * from articulo where borrado=false and codigo={}", r.COD.valor));
}

void RetirarFila(dbaccess::Recordset& articulo, const RegistroArticulo& r) {
    EditarFila(articulo);
    frmImportar()->Lista.addItem(LineaBaja(r.COD.valor, r.PLU.valor));
    articulo.set("borrado", true);
    articulo.set("tran_plu", "");
    articulo.set("tran_ep", std::string(60, ' '));
    articulo.set("tran_pluSC10", "");
    articulo.update();
}

std::int32_t SeccionMaquinaDe(dbaccess::Database& db, std::int32_t codiIdent, std::int32_t codigo) {
    auto rs = db.openRecordset(
        fmt::format("select * from seccion where borrado=false and codi_ident={}", codiIdent));
    if (rs->eof()) {
        throw dbaccess::DbError(dbaccess::kNoCurrentRecord,
                                fmt::format("Withdrawal of article {}: its section {} has no live "
                                            "row in seccion",
                                            codigo, codiIdent));
    }
    return static_cast<std::int32_t>(rs->get("secc_maqui").toLong());
}

bool QuedanPorEnviar(dbaccess::Database& db, std::int32_t seccMaqui) {
    return !db.openRecordset(fmt::format("select * from articulo where borrado=false and "
                                         "balenv=true and secc_maqui={}",
                                         seccMaqui))
                ->eof();
}

void RetirarTeclas(dbaccess::Database& db, std::int32_t codigo) {
    auto teclas = db.openRecordset(fmt::format("select * from teclas where codigo={}", codigo));
    for (; !teclas->eof(); teclas->moveNext()) {
        EditarFila(*teclas);
        teclas->set("borrado", true);
        teclas->set("tran_tec", "");
        teclas->set("tran_tecSC10", "");
        teclas->update();
    }
}

// A section of a single scale stops being sent as one: the mark of the other kind of scale is
// emptied so that the application sends it again.
void SeccionesSinArticulos(dbaccess::Database& db, std::int32_t seccMaqui, std::int32_t codigo) {
    auto secciones = db.openRecordset(
        fmt::format("select * from seccion where borrado=false and secc_maqui={}", seccMaqui));
    for (; !secciones->eof(); secciones->moveNext()) {
        if (secciones->get("multiple").toLong() != 1) continue;
        EditarFila(*secciones);
        secciones->set("multiple", -1);
        const std::string envio = secciones->get("enviardatos").toString();
        if (envio == "GA") secciones->set("tran_secSC10", "");
        if (envio == "SC10") secciones->set("tran_sec", "");
        secciones->update();
        RetirarTeclas(db, codigo);
    }
}

}  // namespace

void BajaArticulo(bool /*ambosSistemas*/, dbaccess::Database& db, bool /*opcion1*/,
                  bool /*opcion2*/, bool porPlu) {
    RegistroArticulo& r = registroArticulo();
    if (!SeccionViva(db, r.MOS.valor)) return;
    if (r.COD.valor == 0 && ExisteEnCarpetaControl("tiendamt.txt")) {
        r.COD.valor = CodigoPorPlu(db, r.PLU.valor, r.MOS.valor);
    }
    auto articulo = AbrirArticulo(db, r, porPlu);
    if (articulo->eof()) return;
    const auto codiIdent = static_cast<std::int32_t>(articulo->get("codi_ident").toLong());
    // The keys go by the code of the row withdrawn: an article found by PLU may come from a
    // record without code, and code 0 is what released keys hold.
    const auto codigo = static_cast<std::int32_t>(articulo->get("codigo").toLong());
    RetirarFila(*articulo, r);
    const std::int32_t seccMaqui = SeccionMaquinaDe(db, codiIdent, codigo);
    if (QuedanPorEnviar(db, seccMaqui)) return;
    SeccionesSinArticulos(db, seccMaqui, codigo);
}

}  // namespace ingesta
