#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "opciones.h"

namespace ingesta::cli {

// The copies a dry run imports into, in a fresh temporary folder: the database (a consistent
// copy; the original is opened read-only), PathNTQ's files and etc/ (the system log left out),
// the data file with the small files beside it, and the control folder's marker and settings
// files. The outside converters are not copied, so none of them runs: what they would change
// cannot be taken back. While the object lives INGESTA_CONTROL_DIR names the copied control
// folder; the destructor puts it back and removes every copy. A run killed meanwhile leaves
// only its temporary folder behind; the originals are never opened for writing.
class PruebaEnSeco {
  public:
    // Throws support::RuntimeError when a copy cannot be made (nothing is left behind then).
    PruebaEnSeco(const Opciones& o, const std::string& fichero);
    ~PruebaEnSeco();
    PruebaEnSeco(const PruebaEnSeco&) = delete;
    PruebaEnSeco& operator=(const PruebaEnSeco&) = delete;

    // `o` with --ntq, --files and --base naming the copies.
    const Opciones& opciones() const { return opciones_; }
    const std::filesystem::path& carpetaControl() const { return control_; }
    // The converters of the control folder and of the data folder left out of the copies.
    const std::vector<std::string>& conversoresOmitidos() const { return omitidos_; }

  private:
    void copiarControl(const std::filesystem::path& origen);
    void copiarCarpeta(const std::filesystem::path& origen, const std::filesystem::path& destino,
                       const std::string& excluido, const std::string& siempre);

    std::filesystem::path raiz_, control_;
    Opciones opciones_;
    std::vector<std::string> omitidos_;
    std::optional<std::string> controlAnterior_;
};

}  // namespace ingesta::cli
