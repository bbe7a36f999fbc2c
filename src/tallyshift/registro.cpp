/*
 * Writes the run log one line per call: each method formats its line and passes it to
 * support::appendLine on path_, so lines appear in call order and no file stays open between
 * calls. rowCount builds its line with rowCountLine, so the count's six-digit format is set in one
 * place.
 */
#include "tallyshift/registro.h"

#include <fmt/format.h>

#include <system_error>

#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "tallyshift/paths.h"

namespace tallyshift {

Registro Registro::in(const std::filesystem::path& programFolder) {
    return Registro(fileNoCase(programFolder, "registro.txt"));
}

void Registro::remove() const {
    std::error_code ec;
    // The error_code form returns without error when the file is absent, so only a failed delete
    // of an existing file throws.
    std::filesystem::remove(path_, ec);
    if (ec) {
        throw support::RuntimeError(
            support::kErrPathFileAccess,
            "Path/File access error: cannot delete " + path_.string() + ": " + ec.message());
    }
}

void Registro::query(std::string_view sql) const {
    support::appendLine(path_, sql);
}

void Registro::rowCount(long rows) const {
    support::appendLine(path_, rowCountLine(rows));
}

void Registro::runNotCopied(std::string_view archiveName, std::string_view table, long rows,
                            std::string_view reason) const {
    // Example: 42 rows of gtarti give "registros no copiados a <archive> (gtarti):000042, se
    // conservan: <reason>".
    support::appendLine(
        path_, fmt::format("registros no copiados a {} ({}):{}, se conservan: {}", archiveName,
                           table, support::formatNumber(rows, "000000"), reason));
}

void Registro::runStopped(std::string_view reason) const {
    support::appendLine(path_, fmt::format("proceso interrumpido: {}", reason));
}

std::string rowCountLine(long rows) {
    return "número de registros:" + support::formatNumber(rows, "000000");
}

}  // namespace tallyshift
