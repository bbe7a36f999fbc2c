#pragma once

#include <memory>
#include <string>
#include <vector>

#include "instalacion.h"
#include "ui/headless_host.h"

namespace dbaccess {
class Database;
}

namespace ingesta::test {

// An installation with a fresh management database and a headless host that records the
// message boxes of the imports (without echoing them).
class Maestros : public Instalacion {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes UTF-8 `lineas` to `ruta` in the installation code page, each ended by CR LF.
    static void texto(const std::filesystem::path& ruta, const std::vector<std::string>& lineas);

    void sql(const std::string& sentencia) const;
    // `sentencia` straight to the engine, for what the query dialect has no words for.
    void sqlite(const std::string& sentencia) const;
    // The first column of the first row of `consulta` as text; "NULL" for Null, "" without rows.
    std::string valor(const std::string& consulta) const;
    // Every column of the first row of `consulta`, as text, joined by "|".
    std::string fila(const std::string& consulta) const;
    long filas(const std::string& consulta) const;

    // The texts of the message boxes shown so far.
    std::vector<std::string> mensajes() const;

    // Runs the ingesta command with `argumentos` and the paths of this installation; returns its
    // exit status.
    int ingesta(const std::vector<std::string>& argumentos) const;

    ui::HeadlessHost host;

  private:
    ui::Host* anterior_ = nullptr;
};

}  // namespace ingesta::test
