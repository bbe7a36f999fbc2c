#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ingesta/importararticulos/procesar_traza.h"

namespace dbaccess {
class Database;
class Recordset;
}  // namespace dbaccess

namespace ingesta {

// Marker files of the control folder that record processing reads. They are looked up when the
// import lists are (re)loaded, that is at the start of every import and after every withdrawal,
// instead of once per record: a marker dropped into the folder in the middle of an import
// takes effect from the next import.
struct MarcadoresImportacion {
    bool plrm = false;      // plrm.txt: WGH "1" means sold by weight
    bool hiper = false;     // hiper: PLU relocation; stored texts are left alone
    bool tiendamt = false;  // tiendamt.txt: every existing article counts as changed
    bool ekobal = false;    // etc/ekobal.dat.fia: the family of an existing article is kept
};

// What record processing keeps for the length of one import, rebuilt by CargarListas().
struct ListasImportacion {
    // (section identifier, machine section) of "select * from seccion where borrado=false", in
    // table order.
    std::vector<std::pair<std::int32_t, std::int32_t>> secciones;
    // Every article code not withdrawn, plus those inserted since the load. Looked up by value
    // only, so a hash set answers what a linear search of the code list would.
    std::unordered_set<std::int32_t> codigos;
    MarcadoresImportacion marcadores;
    // The system-log lines of the records, on the log resolved once per import (its look-up
    // reads the folder).
    Traza traza;
    // The database of the load and the trace tables opened on it, kept open for the import so
    // that a rejection or a price change does not reread every row id of `log` or `rechazos`.
    dbaccess::Database* db = nullptr;
    std::unique_ptr<dbaccess::Recordset> log;
    std::unique_ptr<dbaccess::Recordset> rechazos;
};

// The calling thread's import lists.
ListasImportacion& listasImportacion();

// Loads the section list, then the article-code list, from `db`; looks the markers up and the
// system log; sets
// the lists-loaded flag of estadoArticulos(). The lists are read through the import's own
// database rather than a second connection, so that rows written earlier in the same import
// (withdrawals, inserts) are seen before their write batch commits. Database errors pass on.
void CargarListas(dbaccess::Database& db);

// The machine section of section `codiIdent` (first match in table order); -1 when the list
// has none.
std::int32_t SeccionMaquina(std::int32_t codiIdent);

bool CodigoEnLista(std::int32_t codigo);
void AnadirCodigo(std::int32_t codigo);

// The recordset "select * from <tabla>" of the import's trace table `tabla` ("log" or
// "rechazos") on `db`, opened on first use and kept for the import; reopened when the import's
// database changed or closed it.
dbaccess::Recordset& TablaDeTraza(dbaccess::Database& db, std::string_view tabla);

}  // namespace ingesta
