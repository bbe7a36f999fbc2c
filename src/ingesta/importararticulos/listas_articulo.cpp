/*
 * Keeps per-thread lists that record processing consults during an import: sections, active
 * article codes, marker flags, the trace, and the open log and rechazos recordsets. CargarListas
 * fills them all from the import's database, and lookups then answer from memory. AnadirCodigo
 * keeps the code set current as articles are inserted. TablaDeTraza reopens its recordsets when
 * handed a different database.
 */
#include "ingesta/importararticulos/listas_articulo.h"

#include <string>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/rutas.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

ListasImportacion& listasImportacion() {
    // thread_local gives each thread its own lists, created on the first call and kept until the
    // thread ends.
    thread_local ListasImportacion listas;
    return listas;
}

namespace {

void CargarSecciones(dbaccess::Database& db, ListasImportacion& l) {
    l.secciones.clear();
    auto rs = db.openRecordset("select codi_ident, secc_maqui from seccion where borrado=false");
    for (; !rs->eof(); rs->moveNext())
        l.secciones.emplace_back(rs->get("codi_ident").toLong(), rs->get("secc_maqui").toLong());
}

void CargarCodigos(dbaccess::Database& db, ListasImportacion& l) {
    l.codigos.clear();
    auto rs = db.openRecordset("select codigo from articulo where borrado=false");
    // Reserves room for twice the active articles, so codes added during the import seldom force a
    // rehash.
    l.codigos.reserve(static_cast<size_t>(rs->recordCount()) * 2);
    for (; !rs->eof(); rs->moveNext())
        l.codigos.insert(static_cast<std::int32_t>(rs->get("codigo").toLong()));
}

MarcadoresImportacion BuscarMarcadores() {
    MarcadoresImportacion m;
    m.plrm = ExisteEnCarpetaControl("plrm.txt");
    m.hiper = ExisteEnCarpetaControl("hiper");
    m.tiendamt = ExisteEnCarpetaControl("tiendamt.txt");
    m.ekobal = ExisteEnCarpetaControl("etc/ekobal.dat.fia");
    return m;
}

}  // namespace

void CargarListas(dbaccess::Database& db) {
    ListasImportacion& l = listasImportacion();
    // The old trace recordsets are dropped first, so the next TablaDeTraza call opens them on this
    // database.
    l.log.reset();
    l.rechazos.reset();
    l.db = &db;
    CargarSecciones(db, l);
    CargarCodigos(db, l);
    l.marcadores = BuscarMarcadores();
    l.traza.abrir(RutaLog());
    estadoArticulos().listasCargadas = true;
}

std::int32_t SeccionMaquina(std::int32_t codiIdent) {
    for (const auto& [ident, maquina] : listasImportacion().secciones) {
        if (ident == codiIdent) return maquina;
    }
    // Returns -1 for an unknown section, and also when the lists have not been loaded.
    return -1;
}

bool CodigoEnLista(std::int32_t codigo) {
    return listasImportacion().codigos.contains(codigo);
}

void AnadirCodigo(std::int32_t codigo) {
    listasImportacion().codigos.insert(codigo);
}

dbaccess::Recordset& TablaDeTraza(dbaccess::Database& db, std::string_view tabla) {
    ListasImportacion& l = listasImportacion();
    // A change of database drops both recordsets, not only the one requested, since both were
    // opened on the previous database.
    if (l.db != &db) {
        l.log.reset();
        l.rechazos.reset();
        l.db = &db;
    }
    std::unique_ptr<dbaccess::Recordset>& rs = tabla == "log" ? l.log : l.rechazos;
    if (!rs || !rs->isOpen()) rs = db.openRecordset("select * from " + std::string(tabla));
    return *rs;
}

}  // namespace ingesta
