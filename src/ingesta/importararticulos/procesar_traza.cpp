#include "ingesta/importararticulos/procesar_traza.h"

#include "support/dates.h"
#include "support/line_file.h"

namespace ingesta {

Traza::Traza() = default;
Traza::~Traza() {
    volcar();
}
Traza::Traza(Traza&&) noexcept = default;
Traza& Traza::operator=(Traza&&) noexcept = default;

void Traza::abrir(std::filesystem::path rutaLog) {
    volcar();
    fichero_.reset();
    ruta_ = std::move(rutaLog);
}

// Formatting the date and time is most of the cost of a line; it changes once a second.
const std::string& Traza::Ahora() {
    const std::time_t segundo = std::time(nullptr);
    if (segundo != segundo_) {
        segundo_ = segundo;
        ahora_ = support::formatDateTime(support::DateTime::now());
    }
    return ahora_;
}

void Traza::operator()(std::string_view mensaje) {
    std::string linea = Ahora();
    linea += "-->";
    linea += mensaje;
    lineas_.push_back(std::move(linea));
}

void Traza::volcar() noexcept {
    if (lineas_.empty()) return;
    try {
        if (!fichero_) {
            fichero_ =
                std::make_unique<support::LineWriter>(ruta_, support::LineWriter::Mode::Append);
        }
        for (const std::string& linea : lineas_)
            fichero_->writeLine(linea);
        fichero_->flush();
    } catch (...) {
        // The log must never end an import: the lines are lost, and the next record tries to
        // open the log again.
        fichero_.reset();
    }
    lineas_.clear();
}

}  // namespace ingesta
