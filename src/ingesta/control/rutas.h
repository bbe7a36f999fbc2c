#pragma once

#include <filesystem>
#include <string_view>

namespace ingesta {

// The control folder: where the marker files, the outside converters and the result files are
// looked for. It is the folder named by the environment variable INGESTA_CONTROL_DIR; without
// it, the folder of the module that holds the control (libingesta.so, or the program that
// carries the control), unless that module is installed (support::installedPrefix): then the
// user's state folder of ingesta (~/.local/share/tessel/ingesta), created when missing, which
// the library and the command share. Read on every call, so a host may change the variable
// between imports.
std::filesystem::path CarpetaControl();

// `carpeta` & "\" & `nombre` of the old paths, on this system: the folder setting may end in
// '/', '\' or nothing; `nombre` may hold several components separated by '/' or '\'
// ("etc/fart.dat.fia"). Every component that exists is taken with its real letter case (names
// given by persons and other programs match without regard to case); from the first one that
// does not exist on, the rest is kept as given. An empty `carpeta` is the root folder.
std::filesystem::path Ruta(std::string_view carpeta, std::string_view nombre);

// True when Ruta(carpeta, nombre) names an existing file (not a folder).
bool Existe(std::string_view carpeta, std::string_view nombre);

// Ruta and Existe in the control folder.
std::filesystem::path EnCarpetaControl(std::string_view nombre);
bool ExisteEnCarpetaControl(std::string_view nombre);

}  // namespace ingesta
