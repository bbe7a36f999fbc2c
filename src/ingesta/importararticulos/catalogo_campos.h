#pragma once

#include <array>
#include <string_view>

namespace ingesta {

// One code a layout may use: its code, the description the configurator shows and writes
// (Spanish) and the length its list carries for it.
struct CampoCatalogo {
    std::string_view codigo;
    std::string_view descripcion;
    int longitud;
};

inline constexpr int kCamposCatalogo = 31;

// The field catalogue in the order of the configurator's list.
const std::array<CampoCatalogo, kCamposCatalogo>& CatalogoCampos();

// The entry of `codigo` (exact, upper case as listed), or nullptr.
const CampoCatalogo* BuscarEnCatalogo(std::string_view codigo);

}  // namespace ingesta
