/*
 * Checks the taras.dat import started by CmdTaras. Each line holds a two-digit tare number
 * followed by a value, and becomes a tipotara row only when both parts are numeric and in range.
 * Bad lines are skipped without stopping the run. A second test covers how a missing file, invalid
 * or binary bytes, and a very long line end the run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"

namespace ingesta::test {
namespace {

using Filas = std::vector<std::vector<std::string>>;

class Taras : public Maestros {
  protected:
    // A failed click is recorded, but the form is still returned so callers can check its
    // controls.
    std::shared_ptr<frmimportar> importar() {
        auto form = formulario();
        EXPECT_TRUE(form->CmdTaras.click());
        return form;
    }
};

// The expected rows show the rules: the number must be at least 1, the value below 10,000, spaces
// around the value are dropped, and a negative value is accepted.
TEST_F(Taras, OnlyLinesOfTwoNumbersInRangeBecomeTares) {
    // Tare 5 is stored and the file changes it. Tare 4 is not in the file and keeps its value 44
    // and its 'x'.
    sql("insert into tipotara (tipo, valor, tran_el) values (5, 1, 'x'), (4, 44, 'x')");
    datos("taras.dat", {
                           "05120",     // tare 5, 120: updates the stored row
                           "00120",     // number below 1
                           "0512000",   // value 10000 or more
                           "0810000",   // exactly 10000
                           "07abc",     // value not numeric
                           "0A100",     // number not numeric
                           "",          // nothing
                           "09 9999 ",  // spaces around a number are allowed
                           "03-15",     // a negative value is below 10000
                           "061e300",   // huge: skipped, not an overflow
                           "01",        // no value
                       });
    auto form = importar();
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    // Every row written gets tran_el " ", while untouched tare 4 keeps 'x'.
    EXPECT_EQ(filas("select tipo, valor, tran_el from tipotara order by tipo"),
              (Filas{{"3", "-15", " "}, {"4", "44", "x"}, {"5", "120", " "}, {"9", "9999", " "}}));
    // The log names the full path of the file.
    EXPECT_TRUE(logContiene("Importando Fichero : " + (files / "taras.dat").string()));
    EXPECT_TRUE(form->CmdTaras.enabled());
    EXPECT_TRUE(form->cmdimportar.enabled());
}

TEST_F(Taras, BadInputEndsWithItsStatusAndKeepsEarlierRows) {
    struct Caso {
        const char* que;
        std::string contenido;  // bytes of taras.dat; "-" for no file
        std::int16_t exito;
        std::size_t filas;
        const char* log;
    };
    const Caso casos[] = {
        {"missing file", "-", kExitoSinEntrada, 0, nullptr},
        {"one line", "01100", kExitoTerminado, 1, nullptr},
        {"invalid in the code page", "01100\r\n02\x81\r\n", kExitoErrorEjecucion, 1, "(línea 2)"},
        {"binary", std::string("01100\r\n02\0\0\x01 x", 12), kExitoErrorEjecucion, 1,
         "Binary data in line 2"},
        {"10,000 characters", "01" + std::string(9998, '1'), kExitoTerminado, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sql("delete from tipotara");
        std::filesystem::remove(files / "taras.dat");
        if (c.contenido != "-") escribir(files / "taras.dat", c.contenido);
        auto form = importar();
        EXPECT_EQ(varPublics().Exito, c.exito);
        EXPECT_EQ(valor("select count(*) from tipotara"), std::to_string(c.filas));
        if (c.log) {
            EXPECT_TRUE(logContiene(c.log));
        }
        EXPECT_TRUE(form->CmdTaras.enabled());
    }
}

}  // namespace
}  // namespace ingesta::test
