// The .fia layout reader: the bytes are a layout file. A layout the reader accepts must come
// back the same after the configurator writes it out again.
#include <cstdlib>
#include <string>

#include "ingesta/importararticulos/layout_file.h"
#include "scratch.h"
#include "support/runtime_error.h"

namespace {

// The writer cannot hold a double quote inside a text; it writes a single one instead.
std::string comoEscrito(std::string texto) {
    for (char& c : texto)
        if (c == '"') c = '\'';
    return texto;
}

bool iguales(const ingesta::FormatoFichero& leido, const ingesta::FormatoFichero& releido) {
    if (leido.ambosSistemas != releido.ambosSistemas) return false;
    if (leido.campos.size() != releido.campos.size()) return false;
    for (std::size_t i = 0; i < leido.campos.size(); ++i) {
        const auto& a = leido.campos[i];
        const auto& b = releido.campos[i];
        if (comoEscrito(a.codigo) != b.codigo || comoEscrito(a.descripcion) != b.descripcion ||
            a.inicio != b.inicio || a.fin != b.fin || a.indice != b.indice)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto ruta = fuzz::writeScratch("etc/fart.dat.fia", data, size);
    ingesta::FormatoFichero leido;
    try {
        leido = ingesta::LeerFormato(ruta);
    } catch (const support::RuntimeError&) {
        return 0;
    }
    const auto copia = fuzz::scratchFolder() / "etc/copia.fia";
    ingesta::EscribirFormato(copia, leido);
    if (!iguales(leido, ingesta::LeerFormato(copia))) std::abort();
    return 0;
}
