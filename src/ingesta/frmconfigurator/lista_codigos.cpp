/*
 * Builds the layout editor's code list from the field catalogue, one entry per catalogue field, in
 * catalogue order. Each description comes from a special case for WGH, TLT, JTEC and the numbered
 * TRM and PRC codes; otherwise from the string number that kRecursos pairs with the code;
 * otherwise from the catalogue's own text.
 */
#include "ingesta/frmconfigurator/lista_codigos.h"

#include <array>
#include <string_view>
#include <utility>

#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/catalogo_campos.h"

namespace ingesta {

namespace {

// Codes whose description is one string of the table.
constexpr std::array<std::pair<std::string_view, int>, 14> kRecursos{{
    {"COD", 89},
    {"MOS", 302},
    {"SUB", 10},
    {"FAM", 67},
    {"PRC", 71},
    {"CAD", 72},
    {"PRE", 73},
    {"TAR", 74},
    {"ETQ", 623},
    {"CBA", 23},
    {"TXT", 539},
    {"GPC", 638},
    {"IVA", 553},
    {"TEC", 325},
}};

// A linear search over kRecursos; 0 means the code is not listed, and descripcion's if tests that
// as false, since no listed code maps to 0.
int recursoDe(std::string_view codigo) {
    for (const auto& [c, numero] : kRecursos) {
        if (c == codigo) return numero;
    }
    return 0;
}

std::string descripcion(const CampoCatalogo& campo, bool espanol) {
    const std::string_view c = campo.codigo;
    if (c == "WGH") return Res(79) + "/" + Res(80);
    // The table's Spanish text for these two is not the one the layouts carry.
    if (c == "TLT") return espanol ? std::string(campo.descripcion) : Res(893);
    if (c == "JTEC") return espanol ? std::string(campo.descripcion) : Res(223);
    // substr(3) keeps the trailing digit, so TRM2 reads as string 651 followed by " 2".
    if (c == "TRM1" || c == "TRM2") return Res(651) + " " + std::string(c.substr(3));
    if (c == "PRC1" || c == "PRC2") return Res(650) + " " + std::string(c.substr(3));
    if (const int numero = recursoDe(c)) return Res(numero);
    return std::string(campo.descripcion);  // a literal, whatever the language
}

}  // namespace

std::vector<CodigoConfigurador> ListaCodigos() {
    const bool espanol = varPublics().Idioma == 0;
    std::vector<CodigoConfigurador> lista;
    lista.reserve(CatalogoCampos().size());
    for (const CampoCatalogo& campo : CatalogoCampos()) {
        lista.push_back({std::string(campo.codigo), descripcion(campo, espanol),
                         static_cast<std::int16_t>(campo.longitud)});
    }
    return lista;
}

}  // namespace ingesta
