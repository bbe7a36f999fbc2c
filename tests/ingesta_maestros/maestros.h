#pragma once

#include <memory>
#include <string>
#include <vector>

#include "instalacion.h"
#include "ui/headless_host.h"

namespace ingesta {
class frmimportar;
}

namespace ingesta::test {

// An installation with a fresh management database whose live sections map host codes 1 and 2
// to scale numbers 11 and 12; code 3 has a deleted section only.
class Maestros : public Instalacion {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `nombre` in PathFile: `lineas` as UTF-8 text turned into the installation code
    // page, each ended by CR LF.
    void datos(const std::string& nombre, const std::vector<std::string>& lineas);
    // The import form, loaded as the user sees it.
    std::shared_ptr<frmimportar> formulario();
    // Runs `ingesta import nombre` as a process (background mode); returns its exit status.
    int importarComando(const std::string& nombre);

    // Every row of `sql`, each column as text ("NULL" for Null).
    std::vector<std::vector<std::string>> filas(const std::string& sql) const;
    // The first column of the first row of `sql`, "" when there is none.
    std::string valor(const std::string& sql) const;
    void sql(const std::string& texto) const;
    // The texts of the message boxes shown so far.
    std::vector<std::string> mensajes() const;

    ui::HeadlessHost pantalla;
    ui::Host* anterior = nullptr;
};

// `texto` padded with spaces (or cut) to exactly `ancho` characters.
std::string ancho(const std::string& texto, std::size_t ancho);

}  // namespace ingesta::test
