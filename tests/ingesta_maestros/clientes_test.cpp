/*
 * Checks the clientes.dat import started by the form's CmdClientes button: each case builds
 * fixed-column lines, writes them as the data file, runs the import and reads the cliente table
 * back. One test covers a file that revives a deleted client and repeats a code. One covers the
 * discount taken from column 281 on. The last covers how missing, malformed, binary or overlong
 * input ends with a status in Exito while the rows of earlier lines stay.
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

class Clientes : public Maestros {
  protected:
    // A line of clientes.dat up to column 280; `resto` goes from column 281 on.
    static std::string linea(int codigo, const std::string& nombre, const std::string& data3,
                             const std::string& data1, const std::string& data4,
                             const std::string& adc2, const std::string& resto) {
        // Widths 5+100+25+100+25+25 put the fields at columns 1-5, 6-105, 106-130, 131-230,
        // 231-255 and 256-280, so `resto` starts at 281; codigo 5 becomes "00005".
        return fmt::format("{:05}", codigo) + ancho(nombre, 100) + ancho(data3, 25) +
               ancho(data1, 100) + ancho(data4, 25) + ancho(adc2, 25) + resto;
    }
    // A failed click is recorded as a test failure, but the form is still returned so callers can
    // check its controls.
    std::shared_ptr<frmimportar> importar() {
        auto form = formulario();
        EXPECT_TRUE(form->CmdClientes.click());
        return form;
    }
    // Rows come back ordered by cod_cli, so they compare against a fixed Filas list.
    Filas clientes() const {
        return filas(
            "select borrado, cod_cli, nom_cli, Data3, Data1, Data4, adc2, factura, discount, "
            "tran_cli from cliente order by cod_cli");
    }
};

// Client 5 starts deleted, with factura 3, discount 7.5 and tran_cli 'x'. The import makes it live
// again with those reset to 0, 0.0 and empty. Of the two code-6 lines only the later one is kept.
TEST_F(Clientes, LinesBecomeClientsMarkedForTheScales) {
    sql("insert into cliente (cod_cli, nom_cli, borrado, factura, discount, tran_cli) "
        "values (5, 'Viejo', 1, 3, 7.5, 'x')");
    // The fields are longer than what is stored: 60 characters of Data1 come back as 50, and 25 of
    // Data4 and adc2 as 20, with the leading spaces of adc2 dropped.
    const std::string d1(60, 'a'), d4(25, 'b'), adc2 = "  " + std::string(23, 'c');
    datos("clientes.dat",
          {
              // 281 characters: column 281 is there, but only a longer line has a discount.
              linea(5, " Bar Pepe ", "Calle 1", d1, d4, adc2, "9"),
              "",
              linea(6, "Ana", "", "", "", "", "1250"),
              linea(6, "Ana Ruiz", "Plaza 2", "", "", "", "0250  "),
          });
    auto form = importar();
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(clientes(), (Filas{
                              {"0", "5", "Bar Pepe", "Calle 1", std::string(50, 'a'),
                               std::string(20, 'b'), std::string(20, 'c'), "0", "0.0", ""},
                              {"0", "6", "Ana Ruiz", "Plaza 2", "", "", "", "0", "2.5", ""},
                          }));
    // The empty line still counts, so four lines are logged and shown.
    EXPECT_TRUE(logContiene("Registros:4"));
    EXPECT_EQ(varPublics().Porcentaje, "Linea : 4");
    // With 4 lines the bar stops at 3 × 100 / 5 = 60, not 100.
    EXPECT_DOUBLE_EQ(form->BarraProgreso.value(), 3 * 100.0 / 5);  // i × 100 / (N + 1)
    EXPECT_TRUE(form->CmdClientes.enabled());
}

TEST_F(Clientes, DiscountNeedsALineLongerThan281) {
    struct Caso {
        std::string resto;
        const char* descuento;
    };
    // A line longer than 281 characters reads its `resto` as hundredths with spaces ignored, so
    // "1250" and " 1 2 5 0" give 12.5 and "12" gives 0.12. Letters, or a line of exactly 281
    // characters, give 0.0.
    for (const Caso& c : {Caso{"", "0.0"}, Caso{"9", "0.0"}, Caso{"12", "0.12"},
                          Caso{"1250", "12.5"}, Caso{"abcd", "0.0"}, Caso{" 1 2 5 0", "12.5"}}) {
        // Each round rewrites the file with client 1 alone, so the row checked is the one this
        // round wrote.
        datos("clientes.dat", {linea(1, "Uno", "", "", "", "", c.resto)});
        importar();
        EXPECT_EQ(valor("select discount from cliente where cod_cli=1"), c.descuento) << c.resto;
    }
}

TEST_F(Clientes, BadInputEndsWithItsStatusAndKeepsEarlierRows) {
    const std::string buena = linea(1, "Uno", "", "", "", "", "");
    struct Caso {
        const char* que;
        std::string contenido;  // bytes of clientes.dat; "-" for no file
        std::int16_t exito;
        std::size_t filas;
        const char* log;
    };
    const Caso casos[] = {
        {"missing file", "-", kExitoSinEntrada, 0, nullptr},
        {"one line", buena, kExitoTerminado, 1, nullptr},
        {"short line and letters", "00002\r\nABCDEfgh\r\n", kExitoTerminado, 2, nullptr},
        {"invalid in the code page", buena + "\r\n0000\x81\r\n", kExitoErrorEjecucion, 1,
         "(línea 2)"},
        {"binary", buena + std::string("\r\n01\0\0\x01 x", 9), kExitoErrorEjecucion, 1,
         "Binary data in line 2"},
        {"10,000 characters", linea(3, "Tres", "", "", "", "", std::string(9720, '7')),
         kExitoErrorEjecucion, 0, "Error:6 --> Overflow"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Table and file are cleared so each case starts from nothing; removing a file that is not
        // there is not an error.
        sql("delete from cliente");
        std::filesystem::remove(files / "clientes.dat");
        // The content goes straight to the file without the encoding that datos applies, so
        // invalid and binary bytes reach the import.
        if (c.contenido != "-") escribir(files / "clientes.dat", c.contenido);
        auto form = importar();
        EXPECT_EQ(varPublics().Exito, c.exito);
        EXPECT_EQ(valor("select count(*) from cliente"), std::to_string(c.filas));
        if (c.log) {
            EXPECT_TRUE(logContiene(c.log));
        }
        // Whatever the ending, the button is enabled again.
        EXPECT_TRUE(form->CmdClientes.enabled());
    }
}

}  // namespace
}  // namespace ingesta::test
