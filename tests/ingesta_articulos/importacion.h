#pragma once

#include <string>
#include <vector>

#include "instalacion.h"

namespace ingesta::test {

// An installation with a management database made by `ingesta initdb`, two sections, and the
// layout of fart.dat: COD 1-6, PLU 7-10, MOS 11-12, PRC 13-19, TXT 20-39.
class Importacion : public Instalacion {
  protected:
    void SetUp() override;
    void TearDown() override;

    // One data line of the layout above.
    static std::string linea(int cod, int plu, int mos, int prc, const std::string& txt);
    // Writes the data file `nombre` of PathFile with `lineas`, each ended by CR LF.
    void datos(const std::vector<std::string>& lineas, const std::string& nombre = "fart.dat");
    // Runs `ingesta import nombre` as a process, in background mode; returns its exit status.
    int importar(const std::string& nombre = "fart.dat",
                 const std::vector<std::string>& extra = {});
    // The result file of the control folder, decoded, without line endings.
    std::vector<std::string> resultado(const std::string& nombre = "fart.log") const;
    // A value of the management database: the first column of the first row of `sql`.
    std::string consulta(const std::string& sql) const;
    void ejecutarSql(const std::string& sql) const;
    // Writes an executable shell script `nombre` into `carpeta`.
    static void programa(const std::filesystem::path& carpeta, const std::string& nombre,
                         const std::string& cuerpo);
};

}  // namespace ingesta::test
