#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta::test {

// Stores `valor` in a field of the current record as TrataDato does: value and given flag.
template <typename T, typename V>
void Dar(Dato<T>& dato, V valor) {
    dato.valor = static_cast<T>(valor);
    dato.dado = true;
}

// The ten transmission marks that every write of an article clears.
extern const std::vector<std::string> kMarcasEnvio;

// A management database made by the schema module in a temporary folder, with the driver's
// "select * from articulo" open on it, a control folder for marker files, a fresh settings
// module, record and import lists. Everything is removed again at the end.
class Procesar : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Resets the current record and fills it with the base article: code 123, PLU 45,
    // counter 2, price 125 (hundredths), weighed, family 7, description "MANZANA".
    RegistroArticulo& RegistroBase();
    std::int16_t Procesar1();
    // The base article with letter type 3 in slot 0 processed as new, then marked as sent by the
    // management application: every transmission mark "S" (tran_textoel too) and PRC3 = 1.
    void ArticuloEnviado();

    // A column of the live `articulo` row of `codigo` (fails the test when there is none).
    dbaccess::Value Columna(std::int32_t codigo, const std::string& columna);
    // A fresh updatable recordset on `sql`.
    std::unique_ptr<dbaccess::Recordset> Abrir(const std::string& sql);
    long Contar(const std::string& tablaYCondicion);
    // Creates a marker file in the control folder; like the driver, the next import looks.
    void Marcador(const std::string& nombre);
    // What the driver does at the start of an import: the lists and markers are read again.
    void NuevaImportacion();
    std::vector<std::string> Lista();
    void AnadirSeccion(std::int32_t codiIdent, std::int32_t seccMaqui);
    // Adds a row to `tabla` with the columns given (the others take their defaults).
    void Insertar(const std::string& tabla,
                  std::initializer_list<std::pair<const char*, dbaccess::Value>> columnas);
    // A column of the first row of `sql` (deleted rows too); Null when there is none.
    dbaccess::Value Valor(const std::string& sql, const std::string& columna);
    // The lines of the system log (PathNTQ/logtessel.txt) that contain `texto`.
    long LineasDelLog(const std::string& texto);

    std::filesystem::path raiz, control, ntq;
    std::unique_ptr<dbaccess::Database> db;
    std::unique_ptr<dbaccess::Recordset> articulos;
};

}  // namespace ingesta::test
