// AsignarTecla: the article, the key, then every column of the key from the article.

#include <memory>
#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/teclas.h"

namespace ingesta {

namespace {

// Exactly one way of naming the article: its code, or its PLU in its section. Fills the other.
bool ResolverArticulo(RegistroTecla& t, dbaccess::Database& db) {
    // Code 0 means the article is named by PLU and section, and both must be non-zero for the
    // lookup.
    if (t.codigo == 0) {
        if (t.plu == 0 || t.seccionArticulo == 0) return false;
        auto rs = db.openRecordset(
            fmt::format("select * from articulo where codi_ident={} and plu={} and borrado=false",
                        t.seccionArticulo, t.plu));
        if (rs->eof()) return false;
        t.codigo = static_cast<std::int32_t>(rs->get("codigo").toLong());
        return true;
    }
    // When a code is given, any PLU or section already set rejects the record; otherwise both are
    // filled in from the row found.
    if (t.plu != 0 || t.seccionArticulo != 0) return false;
    auto rs = db.openRecordset(
        fmt::format("select * from articulo where codigo={} and borrado=false", t.codigo));
    if (rs->eof()) return false;
    t.plu = static_cast<std::int16_t>(rs->get("plu").toInt());
    t.seccionArticulo = static_cast<std::int16_t>(rs->get("codi_ident").toInt());
    return true;
}

std::unique_ptr<dbaccess::Recordset> BuscarTecla(const RegistroTecla& t, dbaccess::Database& db) {
    // Equipo 0 means a section key, matched by section with no equipment number. Otherwise the key
    // belongs to one piece of equipment, and the section plays no part in the match.
    if (t.equipo == 0) {
        return db.openRecordset(
            fmt::format("select * from teclas where codi_tec={} and codi_ident={} and tabla={} "
                        "and isnull(numero_eqp) and borrado=false",
                        t.tecla, t.seccion, t.juego));
    }
    return db.openRecordset(
        fmt::format("select * from teclas where codi_tec={} and numero_eqp={} "
                    "and tabla={} and borrado=false",
                    t.tecla, t.equipo, t.juego));
}

void EscribirTecla(const RegistroTecla& t, dbaccess::Recordset& tecla,
                   const dbaccess::Recordset& articulo) {
    // Writes the same column BuscarTecla matched on, so the next assignment finds this row again.
    if (t.equipo == 0) {
        tecla.set("codi_ident", t.seccion);
    } else {
        tecla.set("numero_eqp", t.equipo);
    }
    // Taken from the article row, so the key carries the article's current section, PLU and first
    // description.
    tecla.set("secc_maqui", articulo.get("secc_maqui"));
    tecla.set("codigo", articulo.get("codigo"));
    tecla.set("plu", articulo.get("plu"));
    tecla.set("desc_plu", articulo.get("des_plu1"));
    tecla.set("secc_eqp", 0);
    tecla.set("Tabla", t.juego);
    tecla.set("codi_tec", t.tecla);
    tecla.set("tran_tec", "");
    // The touch scales read the section the key belongs to from this mark.
    tecla.set("tran_tecSC10", std::to_string(t.seccion));
    tecla.set("borrado", false);
    tecla.set("prog_tec", "TOUCH");
}

}  // namespace

void AsignarTecla(RegistroTecla& t, dbaccess::Database& db) {
    // An article that cannot be resolved leaves the keys untouched, and nothing is logged here.
    if (!ResolverArticulo(t, db)) return;
    auto tecla = BuscarTecla(t, db);
    // With no matching key a new row is added; otherwise the row the query is positioned on is
    // edited.
    if (tecla->eof()) {
        tecla->addNew();
    } else {
        EditarFila(*tecla);
    }
    // Reopened by code, which ResolverArticulo has filled in either way of naming.
    auto articulo = db.openRecordset(
        fmt::format("select * from articulo where codigo={} and borrado=false", t.codigo));
    EscribirTecla(t, *tecla, *articulo);
    tecla->update();
}

}  // namespace ingesta
