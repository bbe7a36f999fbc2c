#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ingesta {

// The system-log lines of one article record. Each line is stamped when it is traced and all
// are appended to the log together by volcar(), so that the log file is opened once per record
// instead of once per line; the lines read exactly as EscribirLog would have written them.
// Callers flush before calling a routine that writes to the log itself, which keeps the order
// of the lines in the file.
class Traza {
  public:
    explicit Traza(std::filesystem::path rutaLog) : ruta_(std::move(rutaLog)) {}
    ~Traza() { volcar(); }
    Traza(const Traza&) = delete;
    Traza& operator=(const Traza&) = delete;

    void operator()(std::string_view mensaje);

    // Appends the pending lines to the log and forgets them. Like EscribirLog, never fails:
    // lines that cannot be written are lost.
    void volcar() noexcept;

  private:
    std::filesystem::path ruta_;
    std::vector<std::string> lineas_;
};

}  // namespace ingesta
