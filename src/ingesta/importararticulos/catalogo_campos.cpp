/*
 * Holds the fixed list of field codes a layout may use, each with its Spanish description and list
 * length. BuscarEnCatalogo finds an entry by its code with a linear, case-sensitive scan.
 */
#include "ingesta/importararticulos/catalogo_campos.h"

namespace ingesta {

const std::array<CampoCatalogo, kCamposCatalogo>& CatalogoCampos() {
    // A function-local constexpr array is built at compile time. Listing more entries than
    // kCamposCatalogo does not compile; listing fewer would leave empty entries at the end. PRE
    // and TYP carry length 0, and "TARIF." keeps its dot as part of the code.
    static constexpr std::array<CampoCatalogo, kCamposCatalogo> catalogo{{
        {"COD", "Código", 6},
        {"PLU", "Plu", 4},
        {"MOS", "Mostrador", 2},
        {"SUB", "Subsección", 3},
        {"FAM", "Familia", 4},
        {"PRC", "Precio", 7},
        {"WGH", "Pesado/No pesado", 1},
        {"CAD", "Caducidad", 3},
        {"PRE", "Consumo preferente", 0},
        {"TAR", "Tara", 5},
        {"ETQ", "Etiqueta", 2},
        {"CBA", "Código de barras", 13},
        {"TLT", "Tipo de letra", 1},
        {"TXT", "Texto", 80},
        {"TYP", "Tipo de descriptivo", 0},
        {"GPC", "Grupos de Conservación", 2},
        {"TRM1", "Tramo 1", 9},
        {"PRC1", "Precio del Tramo 1", 9},
        {"TRM2", "Tramo 2", 9},
        {"PRC2", "Precio del Tramo 2", 9},
        {"IVA", "Tipo de IVA", 1},
        {"TEC", "Tecla", 3},
        {"JTEC", "Juego de Tecla en la sección", 2},
        {"NPR", "Nº de Paquete Preseleccionado", 2},
        {"MER", "Merma en tanto por ciento", 2},
        {"PRC100", "Flag Precio por 100 gramos (EcoLabel)", 1},
        {"BAJA", "Distinto de 0 Indica si baja de artículo", 2},
        {"IMAGE", "fichero Imagen", 250},
        {"TARIF.", "TARIFAS 1 a 10", 7},
        {"ONKEY", "Activar o no tecla en Balanza Touch", 1},
        {"TLarge", "Texto Largo Artículo", 1},
    }};
    return catalogo;
}

// The pointer returned points into the static array and stays valid for the whole program. "cod",
// or "TARIF" without the dot, finds nothing.
const CampoCatalogo* BuscarEnCatalogo(std::string_view codigo) {
    for (const CampoCatalogo& c : CatalogoCampos()) {
        if (c.codigo == codigo) return &c;
    }
    return nullptr;
}

}  // namespace ingesta
