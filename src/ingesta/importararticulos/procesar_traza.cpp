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

// The lines wait in one text and reach the file in one write: an import may trace millions.
void Traza::operator()(std::string_view mensaje) {
    pendientes_ += Ahora();
    pendientes_ += "-->";
    pendientes_ += mensaje;
    pendientes_ += "\r\n";
}

void Traza::volcar() noexcept {
    if (pendientes_.empty()) return;
    try {
        if (!fichero_) {
            fichero_ =
                std::make_unique<support::LineWriter>(ruta_, support::LineWriter::Mode::Append);
        }
        fichero_->write(pendientes_);
        fichero_->flush();
    } catch (...) {
        // The log must never end an import: the lines are lost, and the next record tries to
        // open the log again.
        fichero_.reset();
    }
    pendientes_.clear();
}

}  // namespace ingesta
