#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ingesta/frmconfigurator/frmconfigurator.h"
#include "instalacion.h"
#include "ui/headless_host.h"

namespace ingesta::test {

// A temporary installation with the layout editor loaded on a headless host, and the steps a
// user takes on it.
class Editor : public Instalacion {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and loads the form in language `idioma` (Form_Load runs).
    frmconfigurator& abrir(std::int16_t idioma = 0);
    // Types the layout name and presses the edit button.
    void editar(const std::string& nombre);
    // Chooses `codigo` (when given), types the columns, queues `respuesta` for the index box
    // (when given) and presses the add button.
    void anadir(const std::string& codigo, const std::string& inicio, const std::string& fin,
                std::optional<std::string> respuesta = std::nullopt);
    // The first column of every list row.
    std::vector<std::string> codigosEnLista() const;
    // The texts of the message boxes shown so far.
    std::vector<std::string> mensajes() const;

    ui::HeadlessHost host;
    std::shared_ptr<frmconfigurator> form;

  private:
    ui::Host* anterior_ = nullptr;
};

}  // namespace ingesta::test
