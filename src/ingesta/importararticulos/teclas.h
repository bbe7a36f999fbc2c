#pragma once

#include <cstdint>
#include <memory>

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

// Binds key `tecla.tecla` of key set `tecla.juego` (of section `tecla.seccion`, or of scale
// `tecla.equipo` when that is not 0) to one live article, given either by its code (PLU and
// article section 0) or by PLU and article section (code 0); with both or neither nothing
// happens, nor when the article does not exist. Fills the two fields the article was not given
// by. The live key row is edited, or added when there is none, and every column is written from
// the article and the key, marked for sending. Database errors pass to the caller.
void AsignarTecla(RegistroTecla& tecla, dbaccess::Database& db);

// Releases every live section key of section `tecla.seccion` that holds the article of the
// current article record (its COD, not `tecla.codigo`): marked deleted and for sending, code 0.
// Nothing happens for a key of one scale (section and equipment both given). Database errors
// pass to the caller.
void LimpiarTeclas(RegistroTecla& tecla, dbaccess::Database& db);
// The same on `db`, which is opened at PathBase first when empty (and left open in it).
void LimpiarTeclas(RegistroTecla& tecla, std::unique_ptr<dbaccess::Database>& db);

}  // namespace ingesta
