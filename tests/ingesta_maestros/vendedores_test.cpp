/*
 * Checks the venpos.dat import started by CmdVend. Fixed columns give the section, vendor code,
 * name, key and picture, and each row goes into vendedor with the scale number of its section. The
 * cases cover an existing vendor that is updated, a repeated code, and steps that the database or
 * the section lookup refuse inside a line, which are logged while the run goes on. The last case
 * covers how bad input ends the run.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"

namespace ingesta::test {
namespace {

using Filas = std::vector<std::vector<std::string>>;

class Vendedores : public Maestros {
  protected:
    // A line of venpos.dat: section 1-2, vendor 3-6, name 7-36, key 37-38, picture from 39.
    static std::string linea(const std::string& seccion, int vendedor, const std::string& nombre,
                             int tecla, const std::string& imagen) {
        // 2 + 4 + 30 + 2 = 38 columns before the picture. For example, vendor 7 with key 3 gives
        // "010007", then the name padded to 30, then "03".
        return seccion + fmt::format("{:04}", vendedor) + ancho(nombre, 30) +
               fmt::format("{:02}", tecla) + imagen;
    }
    std::shared_ptr<frmimportar> importar() {
        auto form = formulario();
        EXPECT_TRUE(form->CmdVend.click());
        return form;
    }
};

// Stored vendor 7 (tienda 3, deleted, with old.jpg) comes back with tienda 0, live and section
// 1/11, with prog_vend "*" and tran_vend "-". It keeps old.jpg because of "NO IMAGE". Vendor 8's
// later line wins, so its picture is the missing falta.png, stored as "".
TEST_F(Vendedores, LinesBecomeVendorsMarkedForTheScales) {
    // Only the first line for vendor 8 names a picture that exists.
    escribir(raiz / "luis.png", "png");
    sql("insert into vendedor (tienda, ident_vend, codi_vend, nombre, borrado, tran_vend, imagen) "
        "values (3, 7, 7, 'Ana', 1, '', 'old.jpg')");
    datos("venpos.dat", {
                            linea("01", 7, "Ana María", 3, "NO IMAGE"),
                            linea("02", 8, "Luis", 4, (raiz / "luis.png").string()),
                            "   ",
                            linea("01", 8, "Luis Gómez", 5, (raiz / "falta.png").string()),
                        });
    auto form = importar();
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select tienda, tec_vend, codi_ident, secc_maqui, ident_vend, codi_vend, "
                    "nombre, prog_vend, tran_vend, borrado, imagen, fecha is not null "
                    "from vendedor order by ident_vend"),
              (Filas{
                  {"0", "3", "1", "11", "7", "7", "Ana María", "*", "-", "0", "old.jpg", "1"},
                  {"0", "5", "1", "11", "8", "8", "Luis Gómez", "*", "-", "0", "", "1"},
              }));
    // The all-space line is counted among the 4.
    EXPECT_EQ(varPublics().Porcentaje, "Linea : 4");
    EXPECT_EQ(form->BarraProgreso.value(), 100);
    EXPECT_TRUE(form->CmdVend.enabled());
}

// A step the database refuses inside a line is passed over, as the import always did, but the
// log now says which line and why.
TEST_F(Vendedores, AFailingStepIsLoggedWithItsLineAndTheImportGoesOn) {
    // The trigger makes every insert of vendor 5 fail with a known message, so the log can be
    // checked for it.
    sql("create trigger rechazo before insert on vendedor when new.ident_vend = 5 "
        "begin select raise(abort, 'vendedor 5 rechazado'); end");
    datos("venpos.dat", {
                            linea("01", 4, "Uno", 1, ""),
                            linea("01", 5, "Dos", 2, ""),
                            linea("-1", 6, "Tres", 3, ""),
                            linea("02", 9, "Cuatro", 4, ""),
                        });
    importar();
    // Errors inside lines do not change the final status.
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select ident_vend, codi_ident, ifnull(secc_maqui, 'NULL') from vendedor "
                    "order by ident_vend"),
              (Filas{{"4", "1", "11"}, {"6", "-1", "NULL"}, {"9", "2", "12"}}));
    EXPECT_TRUE(logContiene("VENPOS.DAT línea 2: Error:"));
    EXPECT_TRUE(logContiene("vendedor 5 rechazado"));
    EXPECT_TRUE(logContiene("VENPOS.DAT línea 3: Error:9 --> Subscript out of range"));
    // Lines that go through cleanly leave no "línea" entry.
    EXPECT_FALSE(logContiene("línea 1:"));
    EXPECT_FALSE(logContiene("línea 4:"));
}

TEST_F(Vendedores, BadInputEndsWithItsStatusAndKeepsEarlierRows) {
    const std::string buena = linea("01", 3, "Ana", 1, "");
    struct Caso {
        const char* que;
        std::string contenido;  // bytes of venpos.dat; "-" for no file
        bool sinSecciones;
        std::int16_t exito;
        std::size_t filas;
        const char* log;
    };
    // Here a short line and a line of letters give only one row, fewer than familias gives for the
    // same input. A line of 38 + 9962 = 10,000 characters imports normally.
    const Caso casos[] = {
        {"missing file", "-", false, kExitoSinEntrada, 0, nullptr},
        {"no live section", buena + "\r\n", true, kExitoSinEntrada, 0, nullptr},
        {"one line", buena, false, kExitoTerminado, 1, nullptr},
        {"short line and letters", "01\r\nABCDxyz\r\n", false, kExitoTerminado, 1, nullptr},
        {"invalid in the code page", buena + "\r\n0100\x81\r\n", false, kExitoErrorEjecucion, 1,
         "(línea 2)"},
        {"binary", buena + std::string("\r\n01\0\0\x01 x", 9), false, kExitoErrorEjecucion, 1,
         "Binary data in line 2"},
        {"10,000 characters", linea("01", 3, "Ana", 1, std::string(9962, 'x')), false,
         kExitoTerminado, 1, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sql("delete from vendedor");
        std::filesystem::remove(files / "venpos.dat");
        if (c.contenido != "-") escribir(files / "venpos.dat", c.contenido);
        // Marks every section deleted, so nothing has a live section.
        if (c.sinSecciones) sql("update seccion set borrado=1");
        auto form = importar();
        EXPECT_EQ(varPublics().Exito, c.exito);
        EXPECT_EQ(valor("select count(*) from vendedor"), std::to_string(c.filas));
        if (c.log) {
            EXPECT_TRUE(logContiene(c.log));
        }
        EXPECT_TRUE(form->CmdVend.enabled());
        // Sections 1 and 2 are made live again; section 3 stays deleted.
        sql("update seccion set borrado=0 where codi_ident<3");
    }
}

}  // namespace
}  // namespace ingesta::test
