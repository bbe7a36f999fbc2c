// Times BajaTotal on a management database: every article listed and deleted, every key
// deleted, committed. Prints the milliseconds and the rows the tables held before.
//   ingesta_baja_total_bench DATABASE
#include <chrono>
#include <cstdio>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/bajas.h"

namespace {

long Filas(dbaccess::Database& db, const char* tabla) {
    return db.openRecordset(std::string("select count(*) as n from ") + tabla)->get("n").toLong();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ingesta_baja_total_bench DATABASE\n");
        return 64;
    }
    auto db = dbaccess::Database::open(argv[1]);
    const long articulos = Filas(*db, "articulo");
    const long teclas = Filas(*db, "teclas");
    ingesta::frmImportar();  // the form exists in a running import already
    const auto inicio = std::chrono::steady_clock::now();
    ingesta::BajaTotal(*db);
    db->commit();
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    const long listadas = ingesta::frmImportar()->Lista.listCount();
    std::printf("%.1f %ld %ld %ld %ld\n", ms, articulos, teclas, listadas,
                Filas(*db, "articulo") + Filas(*db, "teclas"));
    return 0;
}
