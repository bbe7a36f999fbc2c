#include "ingesta/importararticulos/procesar_traza.h"

#include "support/dates.h"
#include "support/line_file.h"

namespace ingesta {

void Traza::operator()(std::string_view mensaje) {
    std::string linea = support::formatDateTime(support::DateTime::now());
    linea += "-->";
    linea += mensaje;
    lineas_.push_back(std::move(linea));
}

void Traza::volcar() noexcept {
    if (lineas_.empty()) return;
    try {
        support::LineWriter log(ruta_, support::LineWriter::Mode::Append);
        for (const std::string& linea : lineas_)
            log.writeLine(linea);
        log.close();
    } catch (...) {
        // The log must never end an import: the lines are lost.
    }
    lineas_.clear();
}

}  // namespace ingesta
