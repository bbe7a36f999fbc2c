#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>

#include "ingesta/importararticulos/layout_file.h"

namespace ingesta::cli {

// The length in characters of the longest line of `datos` (its ending not counted), in the
// installation code page. One pass over the raw bytes without decoding them, so that a file of
// millions of lines is measured in a fraction of a second.
// Throws support::RuntimeError 53/75 when the file cannot be read.
std::size_t LineaMasLarga(const std::filesystem::path& datos);

// Writes the ruler preview of the first `lineas` lines of `datos` to `salida`: each line under
// a column ruler, then one row per layout entry with its columns, the text it cuts and the
// value the import stores from it (or the conversion error). Reads only the lines it shows;
// odd bytes are shown as the import would keep them. The import's skip rule for fields past
// the end of a short line applies as the control folder's marker files set it.
void MostrarRegla(const FormatoFichero& formato, const std::filesystem::path& datos,
                  std::size_t lineas, std::FILE* salida);

}  // namespace ingesta::cli
