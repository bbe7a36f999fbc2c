/*
 * Maps legacy folder-plus-name settings onto this filesystem and locates the control folder. Each
 * existing component is matched without regard to case through support::findNoCase.
 */
#include "ingesta/control/rutas.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "support/files.h"
#include "support/install_layout.h"

namespace ingesta {

namespace {

bool esSeparador(char c) {
    return c == '/' || c == '\\';
}

// Trailing separators are dropped, so "/srv/x//" gives "/srv/x", and an empty or all-separator
// folder gives "/".
std::filesystem::path carpetaDeAjuste(std::string_view carpeta) {
    while (!carpeta.empty() && esSeparador(carpeta.back()))
        carpeta.remove_suffix(1);
    if (carpeta.empty()) return "/";
    return std::filesystem::path(std::string(carpeta));
}

}  // namespace

std::filesystem::path CarpetaControl() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("INGESTA_CONTROL_DIR"); dir != nullptr && *dir != '\0') {
        return carpetaDeAjuste(dir);
    }
    // The address of this function lets moduleFolder find the module that contains it.
    return support::workingFolder(
        "INGESTA_CONTROL_DIR", "ingesta",
        support::moduleFolder(reinterpret_cast<const void*>(&CarpetaControl)));
}

std::filesystem::path Ruta(std::string_view carpeta, std::string_view nombre) {
    std::filesystem::path ruta = carpetaDeAjuste(carpeta);
    bool existe = true;
    while (!nombre.empty()) {
        std::size_t fin = 0;
        while (fin < nombre.size() && !esSeparador(nombre[fin]))
            ++fin;
        std::string_view parte = nombre.substr(0, fin);
        // This skips the separator itself; empty components from doubled separators are then
        // passed over.
        nombre.remove_prefix(fin < nombre.size() ? fin + 1 : fin);
        if (parte.empty()) continue;
        if (existe) {
            if (auto real = support::findNoCase(ruta, parte)) {
                ruta = *real;
                continue;
            }
            // After the first missing component, later lookups are skipped, since nothing below it
            // can exist. Example: "ETC\\x.fia" under a folder with etc but no x.fia gives
            // etc/x.fia.
            existe = false;
        }
        ruta /= std::string(parte);
    }
    return ruta;
}

bool Existe(std::string_view carpeta, std::string_view nombre) {
    std::error_code ec;
    // The error_code overload turns an unreadable path into false instead of an exception.
    return std::filesystem::is_regular_file(Ruta(carpeta, nombre), ec);
}

std::filesystem::path EnCarpetaControl(std::string_view nombre) {
    return Ruta(CarpetaControl().string(), nombre);
}

bool ExisteEnCarpetaControl(std::string_view nombre) {
    return Existe(CarpetaControl().string(), nombre);
}

}  // namespace ingesta
