#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ingesta {

// One entry of the editor's code list: the field code, the description the editor proposes for
// it and the length the list carries (kept, the editor does not use it).
struct CodigoConfigurador {
    std::string codigo;
    std::string descripcion;
    std::int16_t longitud = 0;
};

// The 31 codes of the field catalogue, in catalogue order, with their descriptions in the
// current language (Idioma): string table texts where the editor has them, the Spanish
// literals of the catalogue otherwise. With Idioma 0 every description is the catalogue's.
// Throws support::RuntimeError 326 when Idioma selects a block the string table lacks.
std::vector<CodigoConfigurador> ListaCodigos();

}  // namespace ingesta
