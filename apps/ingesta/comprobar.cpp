/*
 * Runs the check command: it confirms the named files exist, reads the layout and, when a data
 * file is given, that file's longest line. It then prints the entry count, each problem
 * RevisarFormato finds and a total, and can add a ruler preview of the data's first lines. A read
 * failure prints the caught error's number and description and returns 1 before any problem is
 * listed. Otherwise the status is 0 or 1, depending on whether problems were found.
 */
#include "comprobar.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "ingesta/control/errores.h"
#include "revisar_formato.h"
#include "vista_regla.h"

namespace ingesta::cli {

namespace {

namespace fs = std::filesystem;

// Prints the missing-file message itself, so callers only choose the exit status; an error from
// the filesystem query counts as not a file.
bool existe(const std::string& ruta, const char* que) {
    std::error_code ec;
    if (fs::is_regular_file(ruta, ec)) return true;
    fmt::print(stderr, "ingesta: check: {}: no such file: {}\n", que, ruta);
    return false;
}

}  // namespace

int Comprobar(const Opciones& o) {
    if (!existe(o.argumento, "LAYOUT") || (!o.datos.empty() && !existe(o.datos, "DATA"))) {
        return kSalidaUso;
    }
    FormatoFichero formato;
    std::optional<std::size_t> largo;
    try {
        formato = LeerFormato(o.argumento);
        if (!o.datos.empty()) largo = LineaMasLarga(o.datos);
    } catch (const std::exception& e) {
        const ErrorAtrapado error = Atrapar(e);
        fmt::print("{}: cannot be read: {} {}\n", o.argumento, error.numero, error.descripcion);
        return 1;
    }
    fmt::print("{}: {} entries, both-systems flag {}\n", o.argumento, formato.campos.size(),
               formato.ambosSistemas ? "on" : "off");
    if (largo) fmt::print("{}: longest line {} characters\n", o.datos, *largo);
    const auto problemas = RevisarFormato(formato, largo);
    for (const Problema& p : problemas)
        fmt::print("entry {}: {}\n", p.entrada, p.texto);
    fmt::print("{}\n", problemas.empty() ? "no problems found"
                                         : fmt::format("{} problems found", problemas.size()));
    if (!o.datos.empty() && o.lineas > 0) {
        // Flushes what has been printed so far before the preview writes its own output to stdout.
        std::fflush(stdout);
        MostrarRegla(formato, o.datos, o.lineas, stdout);
    }
    return problemas.empty() ? 0 : 1;
}

}  // namespace ingesta::cli
