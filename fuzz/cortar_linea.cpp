// Line cutting and TrataDato: the bytes are one data line, cut by a layout that places every
// code of the field catalogue (and the edges of the indexed ones) somewhere on the line, as
// the article import does with each line of a host file.
#include <cstdlib>
#include <string>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/catalogo_campos.h"
#include "ingesta/importararticulos/cortar_linea.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "scratch.h"
#include "support/codepage.h"
#include "support/runtime_error.h"

namespace {

ingesta::FormatoFichero formatoDePrueba() {
    ingesta::FormatoFichero formato;
    std::int32_t inicio = 1;
    for (const auto& campo : ingesta::CatalogoCampos()) {
        formato.campos.push_back({std::string(campo.codigo), "", inicio, inicio + 7, 0});
        inicio += 5;  // overlapping cuts, as hand-edited layouts often have
    }
    // The edges of the indexed fields, an index out of range, and cuts a hand can get wrong.
    formato.campos.push_back({"TXT", "", 3, 40, 20});
    formato.campos.push_back({"TXT", "", 3, 40, 21});
    formato.campos.push_back({"TXT", "", 3, 40, 121});
    formato.campos.push_back({"TXT", "", 3, 40, 122});
    formato.campos.push_back({"TLT", "", 1, 2, 11});
    formato.campos.push_back({"TARIF.", "", 9, 16, 10});
    formato.campos.push_back({"PRC", "", 0, 5, 0});
    formato.campos.push_back({"COD", "", 7, 2, 0});
    formato.campos.push_back({"CBA", "", 200, 100000, 0});
    return formato;
}

void prepararInstalacion() {
    // The log of refused fields goes nowhere: no folder of that name exists.
    ingesta::varPublics().PathNTQ = (fuzz::scratchFolder() / "sin-carpeta").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ingesta::FormatoFichero formato = formatoDePrueba();
    static const bool preparada = (prepararInstalacion(), true);
    (void)preparada;
    if (size == 0) return 0;
    // The first byte chooses the skip rule of the short lines, the rest is the line.
    const ingesta::ReglaSalto regla{(data[0] & 1) != 0, (data[0] & 2) != 0};
    // The import reads its data lenient: bytes without a character and NULs are kept.
    const std::string linea =
        support::CodePage::installation().decodeLenient(fuzz::asText(data + 1, size - 1));
    ingesta::LimpiarRegistro();
    try {
        ingesta::CortarLinea(formato, linea, regla);
    } catch (const support::RuntimeError&) {
        // TrataDato traps the errors of its conversions; nothing may leave the cut.
        std::abort();
    }
    return 0;
}
