/*
 * Loads the map from a section's host code to its scale section and serves lookups with a bounds
 * check. Until Cargar has run, every entry reads 0. Each reload clears the map first, so a section
 * deleted since the last load maps back to 0.
 */
#include "ingesta/frmimportar/mapa_secciones.h"

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "support/runtime_error.h"

namespace ingesta {

bool MapaSecciones::Cargar(dbaccess::Database& db) {
    // Cleared before the query, so an empty result or a query that throws leaves no entries from
    // an earlier load.
    entradas_.fill(0);
    auto rs = db.openRecordset(kConsultaSecciones);
    if (rs->eof()) {
        rs->close();
        return false;
    }
    // By position: the first column is named after the distinct() around it.
    constexpr std::size_t codigo = 0;
    constexpr std::size_t maquina = 1;
    for (; !rs->eof(); rs->moveNext()) {
        const long c = rs->getAt(codigo).toLong();
        // When two rows share a code, the row read later overwrites the earlier one.
        if (c < 0 || c >= kEntradas) continue;
        entradas_[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>(rs->getAt(maquina).toInt());
    }
    rs->close();
    return true;
}

std::int16_t MapaSecciones::operator[](int codigo) const {
    if (codigo < 0 || codigo >= kEntradas) {
        throw support::RuntimeError(
            kErrFueraDeRango, fmt::format("Subscript out of range (section code {})", codigo));
    }
    return entradas_[static_cast<std::size_t>(codigo)];
}

}  // namespace ingesta
