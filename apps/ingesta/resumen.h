#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ingesta::cli {

// What one import did, as its result file and status tell it.
struct Resumen {
    int estado = 0;
    std::string fichero;
    double segundos = 0;
    std::optional<std::filesystem::path> resultado;    // the result file, when one was written
    std::filesystem::path log;                         // the system log
    std::size_t lineas = 0;                            // result lines read
    std::map<int, std::size_t> porCodigo;              // result code -> records
    std::map<int, std::vector<std::string>> primeras;  // result code -> its first lines (UTF-8)
    std::optional<long> nuevos;  // articles added (rows of articulo after less before)
};

// Reads the result file `ruta` (written in the installation code page): every line ending in
// " --> <code>" with or without a reason counts for its code; the first `primeras` lines of
// each code are kept. A missing file leaves the counts empty.
void LeerResultado(const std::filesystem::path& ruta, std::size_t primeras, Resumen& r);

// The meaning of an import status ("finished", "format error", ...).
std::string TextoEstado(int estado);

// The dry run's report for people: the status, the counts by kind, the first lines of each.
void ImprimirEnSeco(const Resumen& r, const std::vector<std::string>& conversoresOmitidos);

// One JSON object on standard output: status, its text, file, counts by result code, lines,
// duration, the result file and the log (null when there is none), dry_run.
void ImprimirJson(const Resumen& r, bool enSeco);

}  // namespace ingesta::cli
