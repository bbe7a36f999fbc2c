/*
 * Sets up the sandbox for a dry run. The constructor makes a temporary folder and copies into it
 * the control folder, the working folder with its etc/ tree, the data folder and the database. It
 * then points the options at the copies and sets INGESTA_CONTROL_DIR to the copied control folder.
 * Converter programs are never copied but are recorded in omitidos_. Files over 1 MiB are skipped
 * unless they are the data file being imported. The destructor restores the variable and deletes
 * the folder.
 */
#include "prueba_en_seco.h"

#include <cstdlib>
#include <string_view>

#include "dbaccess/database_copy.h"
#include "ingesta/control/rutas.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta::cli {

namespace {

namespace fs = std::filesystem;

// Marker and settings files are small; larger files of these folders (programs, libraries,
// old result files) play no part in an import.
constexpr std::uintmax_t kMaximoCopiado = 1 << 20;

constexpr std::string_view kConversores[] = {"transpluasc.exe", "panxtra.exe", "datisa.exe",
                                             "crfpvp.exe", "xmsb200.exe"};

// Compares without regard to letter case against the fixed converter list, so XMSB200.EXE also
// matches.
bool esConversor(const std::string& nombre) {
    const std::string minusculas = support::toLower(nombre);
    for (const std::string_view c : kConversores) {
        if (minusculas == c) return true;
    }
    return false;
}

fs::path carpetaTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "ingesta-dry-run-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder, so
    // plantilla then holds the real path.
    if (::mkdtemp(plantilla.data()) == nullptr) {
        throw support::RuntimeError(75, "cannot create a temporary folder for the dry run");
    }
    return plantilla;
}

void copiarArbol(const fs::path& origen, const fs::path& destino) {
    fs::copy(origen, destino, fs::copy_options::recursive);
}

}  // namespace

PruebaEnSeco::PruebaEnSeco(const Opciones& o, const std::string& fichero)
    : raiz_(carpetaTemporal()), control_(raiz_ / "control"), opciones_(o) {
    try {
        copiarControl(CarpetaControl());
        const fs::path ntq = raiz_ / "ntq";
        // The excluded name keeps the system log out of the copy; an empty siempre applies the
        // size limit to every file.
        copiarCarpeta(o.ntq, ntq, "logtessel.txt", "");
        for (const auto& e : fs::directory_iterator(o.ntq)) {
            if (e.is_directory() && support::toLower(e.path().filename().string()) == "etc")
                copiarArbol(e.path(), ntq / e.path().filename());
        }
        const fs::path files = raiz_ / "files";
        copiarCarpeta(o.files, files, "", fichero);
        const fs::path base = raiz_ / "base.db";
        dbaccess::copyDatabaseFile(o.base, base.string());
        opciones_.ntq = ntq.string();
        opciones_.files = files.string();
        opciones_.base = base.string();
    } catch (...) {
        std::error_code ec;
        fs::remove_all(raiz_, ec);
        throw;
    }
    // The previous value is kept so the destructor can restore it, or unset the variable when
    // there was none.
    if (const char* anterior = std::getenv("INGESTA_CONTROL_DIR")) controlAnterior_ = anterior;
    ::setenv("INGESTA_CONTROL_DIR", control_.c_str(), 1);
}

PruebaEnSeco::~PruebaEnSeco() {
    if (controlAnterior_) {
        ::setenv("INGESTA_CONTROL_DIR", controlAnterior_->c_str(), 1);
    } else {
        ::unsetenv("INGESTA_CONTROL_DIR");
    }
    std::error_code ec;
    fs::remove_all(raiz_, ec);
}

// The price-range import reads its layout from the control folder's etc/, so that comes too.
void PruebaEnSeco::copiarControl(const fs::path& origen) {
    fs::create_directory(control_);
    for (const auto& e : fs::directory_iterator(origen)) {
        const std::string nombre = e.path().filename().string();
        if (e.is_directory() && support::toLower(nombre) == "etc") {
            copiarArbol(e.path(), control_ / nombre);
            continue;
        }
        if (!e.is_regular_file()) continue;
        if (esConversor(nombre)) {
            omitidos_.push_back(nombre);
        } else if (e.file_size() <= kMaximoCopiado) {
            fs::copy_file(e.path(), control_ / nombre);
        }
    }
}

// Copies the small regular files of `origen` into `destino`, leaving out `excluido` (any
// letter case) and the converters, and copying `siempre` whatever its size.
void PruebaEnSeco::copiarCarpeta(const fs::path& origen, const fs::path& destino,
                                 const std::string& excluido, const std::string& siempre) {
    fs::create_directory(destino);
    const std::string sinCaso = support::toLower(excluido);
    const std::string fichero = support::toLower(siempre);
    for (const auto& e : fs::directory_iterator(origen)) {
        const std::string nombre = e.path().filename().string();
        const std::string minusculas = support::toLower(nombre);
        if (!e.is_regular_file() || minusculas == sinCaso) continue;
        if (esConversor(nombre)) {
            omitidos_.push_back(nombre);
        } else if (minusculas == fichero || e.file_size() <= kMaximoCopiado) {
            fs::copy_file(e.path(), destino / nombre);
        }
    }
}

}  // namespace ingesta::cli
