#pragma once

#include <cstdint>

namespace dbaccess {
class Database;
}

namespace ingesta {

// One scale key as the article import places it.
struct RegistroTecla {
    std::int16_t seccion = 0;          // codi_ident of the key
    std::int16_t equipo = 0;           // numero_eqp for a key of one scale; 0 for a section key
    std::int16_t juego = 0;            // key set (tabla)
    std::int16_t tecla = 0;            // key number (codi_tec)
    std::int32_t codigo = 0;           // article code, or 0
    std::int16_t plu = 0;              // article PLU, or 0
    std::int16_t seccionArticulo = 0;  // counter of the article, or 0
};

// Binds the key of `tecla` to its article (AsignarTecla may fill code, PLU and article section)
// and releases the keys of the article (LimpiarTeclas). Database errors pass to the caller.
void AsignarTecla(RegistroTecla& tecla, dbaccess::Database& db);
void LimpiarTeclas(RegistroTecla& tecla, dbaccess::Database& db);

}  // namespace ingesta
