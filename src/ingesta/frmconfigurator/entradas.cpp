#include "ingesta/frmconfigurator/entradas.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace ingesta {

namespace {

bool conIndice(std::string_view codigo) {
    return codigo == "TXT" || codigo == "TLT" || codigo == "TARIF.";
}

bool dentro(std::int32_t columna, const CampoFormato& campo) {
    return columna >= campo.inicio && columna <= campo.fin;
}

}  // namespace

std::vector<std::string> FilaDeLista(const CampoFormato& campo) {
    std::string codigo = campo.codigo;
    if (conIndice(codigo)) codigo += "(" + std::to_string(campo.indice) + ")";
    return {std::move(codigo), campo.descripcion, std::to_string(campo.inicio),
            std::to_string(campo.fin)};
}

bool PosicionLibre(const std::vector<CampoFormato>& campos, std::int32_t inicio, std::int32_t fin) {
    if (inicio < 1 || fin < 1) return false;
    for (const CampoFormato& campo : campos) {
        if (dentro(inicio, campo) || dentro(fin, campo)) return false;
    }
    return true;
}

// An exchange of every later smaller field with the current one would reverse fields of equal
// start that a hand-edited layout brought in; moving each field up only past larger starts
// keeps them as they were.
void OrdenarPorInicio(std::vector<CampoFormato>& campos) {
    for (std::size_t i = 1; i < campos.size(); ++i) {
        for (std::size_t j = i; j > 0 && campos[j - 1].inicio > campos[j].inicio; --j) {
            std::swap(campos[j - 1], campos[j]);
        }
    }
}

}  // namespace ingesta
