#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace support {
class LineWriter;
}

namespace ingesta {

// The system-log lines of article record processing. Each line is stamped when it is traced,
// and reads exactly as EscribirLog would have written it; volcar() appends the pending lines at
// the end of each record (and before a routine that writes to the log itself, which keeps the
// lines of the file in order).
//
// Unlike EscribirLog, which opens and closes the log for every line, the log stays open for
// one import (abrir() is called when the import lists are loaded): a record traces up to twenty
// lines and an import may hold a hundred thousand records. The file is opened for appending,
// so the lines of other writers still go to its end in between; a log renamed or removed in
// the middle of an import only takes this import's lines with it.
class Traza {
  public:
    Traza();
    ~Traza();
    Traza(Traza&&) noexcept;
    Traza& operator=(Traza&&) noexcept;

    // Closes the log of the previous import and appends to `rutaLog` from now on.
    void abrir(std::filesystem::path rutaLog);

    void operator()(std::string_view mensaje);

    // Appends the pending lines to the log and forgets them. Like EscribirLog, never fails:
    // lines that cannot be written are lost.
    void volcar() noexcept;

  private:
    const std::string& Ahora();

    std::filesystem::path ruta_;
    std::unique_ptr<support::LineWriter> fichero_;
    std::string pendientes_;    // the lines to append, each ended by CR LF
    std::time_t segundo_ = -1;  // the second that ahora_ shows
    std::string ahora_;
};

}  // namespace ingesta
