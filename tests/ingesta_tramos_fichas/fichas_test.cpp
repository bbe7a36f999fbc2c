/*
 * Tests the cattle-record import in three layers. CortarFicha cuts one fixed-column line of
 * fichas.dat into a FichaVacuno and reports each field's text to a callback as it goes.
 * CodigoFicha turns the code read from the line into the key the row is stored under. The Fichas
 * fixture runs whole imports through the import form on the Maestros test database. Ficha builds a
 * default record whose widths mirror the C host's format, and each test changes one field to reach
 * its case. Results are read back through the Maestros query, log and message helpers and
 * varPublics().Exito.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "dbaccess/dialect.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/ficha_vacuno.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

// `s` cut or padded with spaces to `n` characters (on the left for numbers).
std::string ancho(const std::string& s, std::size_t n, bool derecha = false) {
    // charLength counts characters, not bytes, so "Añojo" pads to the right width. The subtraction
    // relies on support::left returning at most n characters, which leaves zero padding when s is
    // long.
    std::string t(support::left(s, n));
    const std::string relleno(n - support::charLength(t), ' ');
    return derecha ? relleno + t : t + relleno;
}

// One record of fichas.dat, field by field as the host writes it.
struct Ficha {
    // The widths in linea add up to 3+20+5×3+20+20+5+5+20+25+3+1+6 = 143, plus three six-digit
    // dates = 161. sacrificio is "250" here, where the C host writes "724".
    std::string codigo = "007", identificador = "ES0123456789", nacimiento = "724", crianza = "724",
                sacrificio = "250", despiece = "724", produccion = "724",
                rsiSacrificio = "10.12345/B", rsiDespiece = "10.54321/M", categoria = "1",
                raza = "12", lote = "L-26-001", texto = "Añojo de pasto", edad = "18", sexo = "M",
                peso = "250.5", nacida = "150395", sacrificada = "010105", despiezada = "020105";

    // The dates are appended without a width, so a date of the wrong length changes the line's
    // total length but no earlier column.
    std::string linea() const {
        return ancho(codigo, 3) + ancho(identificador, 20) + ancho(nacimiento, 3, true) +
               ancho(crianza, 3, true) + ancho(sacrificio, 3, true) + ancho(despiece, 3, true) +
               ancho(produccion, 3, true) + ancho(rsiSacrificio, 20) + ancho(rsiDespiece, 20) +
               ancho(categoria, 5, true) + ancho(raza, 5, true) + ancho(lote, 20) +
               ancho(texto, 25) + ancho(edad, 3, true) + ancho(sexo, 1) + ancho(peso, 6, true) +
               nacida + sacrificada + despiezada;
    }
};

std::vector<std::string> trazar(const std::string& linea, FichaVacuno* ficha = nullptr) {
    std::vector<std::string> traza;
    // Each view is copied into an owned string in call order. f is copied out only when the caller
    // asked for it.
    const FichaVacuno f = CortarFicha(linea, [&](std::string_view v) { traza.emplace_back(v); });
    if (ficha) *ficha = f;
    return traza;
}

TEST(CortarFicha, EveryFieldAtItsColumnsTracedInOrder) {
    const Ficha ficha;
    ASSERT_EQ(support::charLength(ficha.linea()), 161u);
    FichaVacuno f;
    // Nineteen values. Text fields keep their padding (the identifier keeps 8 trailing spaces),
    // numbers are trimmed, and dates are traced as dd/mm/yyyy.
    EXPECT_EQ(
        trazar(ficha.linea(), &f),
        (std::vector<std::string>{"007", "ES0123456789        ", "724", "724", "250", "724", "724",
                                  "10.12345/B          ", "10.54321/M          ", "1", "12",
                                  "L-26-001            ", "Añojo de pasto           ", "18", "M",
                                  "250.5", "15/03/1995", "01/01/2005", "02/01/2005"}));
    // Unlike the traced value, textoFechaDes keeps the raw ddmmyy text.
    EXPECT_EQ(f.textoFechaDes, "020105");
    EXPECT_EQ(f.Fecha_Nac, (support::DateTime{1995, 3, 15}));
    EXPECT_EQ(f.Fecha_Sac, (support::DateTime{2005, 1, 1}));
    EXPECT_EQ(f.Edad, 18);
    EXPECT_DOUBLE_EQ(f.Peso, 250.5);
}

// Index 16 is the birth date. The cases show years 29 going to 2029 and 30 going to 1930. 290200
// is valid because 2000 is a leap year.
TEST(CortarFicha, DatesTakeTheirCenturyFromTheTwoDigitYear) {
    for (const auto& [texto, fecha] :
         std::vector<std::pair<std::string, std::string>>{{"150395", "15/03/1995"},
                                                          {"010105", "01/01/2005"},
                                                          {"311229", "31/12/2029"},
                                                          {"010130", "01/01/1930"},
                                                          {"290200", "29/02/2000"}}) {
        Ficha ficha;
        ficha.nacida = texto;
        EXPECT_EQ(trazar(ficha.linea()).at(16), fecha) << texto;
    }
}

// trazados is the field's position counted from zero. Raza is the 11th field, so 10 values come
// first. The empty nacimiento is padded to three spaces and is reported that way. 290201 fails
// because 2001 is not a leap year. "31130" is five characters long and is quoted as read.
TEST(CortarFicha, UnconvertibleFieldsNameThemselves) {
    struct Caso {
        Ficha ficha;
        std::string error;
        std::size_t trazados;  // values traced before the error
    };
    Ficha raza, vacio, corta, fecha, febrero, edad;
    raza.raza = "1x";
    vacio.nacimiento = "";
    fecha.despiezada = "31130";
    febrero.sacrificada = "290201";
    edad.edad = "1-2";
    for (const Caso& caso :
         {Caso{raza, "(Raza: '   1x')", 10}, Caso{vacio, "(codNacimiento: '   ')", 2},
          Caso{fecha, "(Fecha_Des: '31130')", 18}, Caso{febrero, "(Fecha_Sac: '290201')", 17},
          Caso{edad, "(Edad: '1-2')", 13}}) {
        std::vector<std::string> traza;
        try {
            CortarFicha(caso.ficha.linea(), [&](std::string_view v) { traza.emplace_back(v); });
            ADD_FAILURE() << caso.error;
        } catch (const support::RuntimeError& e) {
            EXPECT_EQ(e.number(), support::kErrTypeMismatch) << caso.error;
            EXPECT_NE(e.description().find(caso.error), std::string::npos) << e.description();
            EXPECT_EQ(traza.size(), caso.trazados) << caso.error;
        }
    }
    // A short line: the texts come out short, the first number past its end is an error.
    std::vector<std::string> traza;
    // The first 137 characters end exactly with sexo, so "M" is the last traced value. Peso, in
    // columns 138–143, lies past the end and throws.
    EXPECT_THROW(CortarFicha(std::string(support::left(Ficha().linea(), 137)),
                             [&](std::string_view v) { traza.emplace_back(v); }),
                 support::RuntimeError);
    EXPECT_EQ(traza.back(), "M");
}

TEST(CortarFicha, StoredCodeIsTheNumberOfTheText) {
    for (const auto& [leido, guardado] :
         std::vector<std::pair<std::string, std::string>>{{"007", "7"},
                                                          {" 12", "12"},
                                                          {"120", "120"},
                                                          {"000", "0"},
                                                          {"abc", "0"},
                                                          {"9'9", "9"},
                                                          {"1.5", "1.5"}}) {
        // Worked: "007" becomes "7", a text with no leading number becomes "0", "9'9" keeps the
        // number before the quote, and "1.5" stays "1.5".
        EXPECT_EQ(CodigoFicha(leido), guardado) << leido;
    }
}

class Fichas : public Maestros {
  protected:
    void SetUp() override {
        Maestros::SetUp();
        varPublics().Idioma = 0;
    }

    // Writes the lines to fichas.dat, then loads the form and clicks the records button. The form
    // is returned so tests can read its progress controls.
    std::shared_ptr<frmimportar> importar(const std::vector<std::string>& lineas) {
        texto(files / "fichas.dat", lineas);
        auto form = frmImportar();
        form->load();
        form->CmdFichas_Click();
        return form;
    }

    // The code is concatenated between quotes without escaping, so codes passed here must not
    // contain a quote. The columns come back joined by '|'.
    std::string ficha(const std::string& codigo) const {
        return fila(
            "select codigo, Identificador, codNacimiento, codCrianza, codSacrificio, codDespiece, "
            "codProduccion, RSIsacrificio, RSIdespiece, Categoria, Raza, Lote, Texto, Edad, Sexo, "
            "Peso, Fecha_Nac, Fecha_Sac, Fecha_Des, tranficha from fichavacuno where codigo='" +
            codigo + "'");
    }
};

TEST_F(Fichas, EachRecordBecomesOneRowAndASecondImportUpdatesIt) {
    Ficha a, b;
    b.codigo = " 12";
    b.peso = "99";
    b.sexo = "H";
    // The all-blank middle line produces no row. b's code " 12" is stored as '12'.
    importar({a.linea(), "   ", b.linea()});
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(ficha("7"),
              "7|ES0123456789        |724|724|250|724|724|10.12345/B          |"
              "10.54321/M          |1|12|L-26-001            |Añojo de pasto           |18|M|"
              "250.5|1995-03-15 00:00:00|2005-01-01 00:00:00|2005-01-02 00:00:00|");
    EXPECT_EQ(fila("select Peso, Sexo from fichavacuno where codigo='12'"), "99|H");
    // The same file again, changed: the rows are found by the code they were stored under.
    sql("update fichavacuno set tranficha='S'");
    a.raza = "77";
    importar({a.linea(), b.linea()});
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select * from fichavacuno"), 2);
    EXPECT_EQ(valor("select Raza from fichavacuno where codigo='7'"), "77");
    EXPECT_EQ(filas("select * from fichavacuno where tranficha=''"), 2);
}

TEST_F(Fichas, TheLogHoldsTheFileEveryFieldAndTheCheckpoints) {
    const Ficha a;
    importar({a.linea()});
    const auto log = lineasDelLog();
    // Everything after the "Fichero:" line must match exactly: the raw line, the record count,
    // each traced value, the code, text and Fecha_Des entries, and checkpoints 1.1 to 2.1.
    auto desde = std::find(log.begin(), log.end(), "Fichero:" + (files / "fichas.dat").string());
    ASSERT_NE(desde, log.end());
    std::vector<std::string> esperado{a.linea(), "Registros:1"};
    for (const auto& v : trazar(a.linea()))
        esperado.push_back(v);
    for (const char* v :
         {"Código:007", "Texto:Añojo de pasto           ", "Fecha_Des:020105", "1.1", "1.2", "1.3",
          "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0", "2.1"})
        esperado.emplace_back(v);
    EXPECT_EQ(std::vector<std::string>(desde + 1, log.end()), esperado);
}

TEST_F(Fichas, TheLookupQuotesTheCodeAsALiteral) {
    // What the lookup does with a code, on a table that holds a quote in one of them.
    sql("insert into fichavacuno (codigo) values ('a''b')");
    sql("insert into fichavacuno (codigo) values ('c')");
    auto db = dbaccess::Database::open(base.string());
    auto consulta = [&](const std::string& codigo) {
        return db
            ->openRecordset("select * from fichavacuno where codigo=" +
                            dbaccess::dialect::quoteText(codigo))
            ->recordCount();
    };
    // quoteText doubles the quote, so "a'b" matches its one row and the injected condition matches
    // nothing.
    EXPECT_EQ(consulta("a'b"), 1);
    EXPECT_EQ(consulta("x' or 'a'='a"), 0);
    db->close();
    Ficha f;
    f.codigo = "9'9";
    // The code "9'9" goes through CodigoFicha and is stored as '9'.
    importar({f.linea()});
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select * from fichavacuno where codigo='9'"), 1);
}

TEST_F(Fichas, BadInputEndsWithTwelveAndKeepsTheEarlierRecords) {
    Ficha noNumerica;
    noNumerica.categoria = "A";
    struct Caso {
        std::string nombre;
        std::string segunda;  // the line after a good one
        long filas;
        std::string log;
    };
    // In every case the bad second line stops the import. Only the first record's row stays, and
    // the third line is never stored. Cut at 100 characters, the line ends inside lote; Edad, in
    // columns 134–136, is the first number with nothing in it and is reported as ''.
    for (const Caso& caso : {
             Caso{"corta", std::string(support::left(Ficha().linea(), 100)), 1,
                  "Error:13 --> Type mismatch (Edad: '') (línea 2)"},
             Caso{"no numérica", noNumerica.linea(), 1, "(Categoria: '    A')"},
             Caso{"binaria", std::string("01\0\x02\x03", 5) + Ficha().linea(), 1,
                  "Binary data in the line (línea 2)"},
         }) {
        sql("delete from fichavacuno");
        // Cleared so that mensajes() holds only this case's messages.
        host.clear();
        importar({Ficha().linea(), caso.segunda, Ficha().linea()});
        EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion) << caso.nombre;
        EXPECT_EQ(filas("select * from fichavacuno"), caso.filas) << caso.nombre;
        EXPECT_TRUE(logContiene(caso.log)) << caso.nombre;
        EXPECT_EQ(mensajes(),
                  std::vector<std::string>{"Fallo en la lectura del archivo fichas.dat"})
            << caso.nombre;
    }
    // A record that got as far as its row: the last checkpoint shows where it stopped.
    sql("drop table fichavacuno");
    // A table without the record's other columns makes the row write fail after checkpoint 1.2.
    // Idioma 1000 switches the message to "ERROR : FICHAS.DAT".
    sql("create table fichavacuno (codigo text(20), Identificador text(20))");
    varPublics().Idioma = 1000;
    host.clear();
    importar({Ficha().linea()});
    EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion);
    EXPECT_EQ(lineasDelLog().at(lineasDelLog().size() - 2), "1.2");
    EXPECT_EQ(mensajes(), std::vector<std::string>{"ERROR : FICHAS.DAT"});
}

TEST_F(Fichas, AFileOutsideTheCodePageWritesNothing) {
    escribir(files / "fichas.dat", Ficha().linea() + "\r\n" + "\x81" + Ficha().linea() + "\r\n");
    auto form = frmImportar();
    form->load();
    form->CmdFichas_Click();
    EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion);
    // Unlike the line errors above, even the good first line leaves no row.
    EXPECT_EQ(filas("select * from fichavacuno"), 0);
    EXPECT_TRUE(logContiene("Error:"));
}

TEST_F(Fichas, MissingFileEndsWithElevenSilently) {
    auto form = frmImportar();
    form->load();
    form->CmdFichas_Click();
    EXPECT_EQ(varPublics().Exito, kExitoSinEntrada);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_FALSE(logContiene("Fichero:"));
}

// The bar shows lines done before the current one. One line gives 0, and five lines give 4/5 = 80.
// The fifth line's 10000 extra characters still import, and both buttons end up enabled again.
TEST_F(Fichas, ProgressCountsFromOneOverTheWholeFile) {
    auto form = importar({Ficha().linea()});
    EXPECT_EQ(varPublics().Porcentaje, "Linea : 1");
    EXPECT_EQ(form->LblProgreso.caption(), "Linea : 1");
    EXPECT_EQ(form->BarraProgreso.value(), 0);
    std::vector<std::string> l(4, Ficha().linea());
    l.push_back(Ficha().linea() + std::string(10000, 'x'));
    importar(l);
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(varPublics().Porcentaje, "Linea : 5");
    EXPECT_EQ(form->BarraProgreso.value(), 80);
    EXPECT_TRUE(form->CmdFichas.enabled());
    EXPECT_TRUE(form->cmdimportar.enabled());
}

// Four entry points: ControlImportQV, the form's button, and two ingesta processes. One names the
// file with different letter case and the other uses the fichas verb.
TEST_F(Fichas, EveryDoorRunsTheImport) {
    Ficha f;
    texto(files / "fichas.dat", {f.linea()});
    {
        ControlImportQV c;
        c.MostrarFormulario(false);
        c.ImportarFichaVacuno();
        EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    }
    EXPECT_EQ(filas("select * from fichavacuno where codigo='7'"), 1);
    // The form's button.
    f.codigo = "8";
    texto(files / "fichas.dat", {f.linea()});
    auto form = frmImportar();
    form->load();
    form->CmdFichas.click();
    EXPECT_EQ(filas("select * from fichavacuno where codigo='8'"), 1);
    // The dispatcher by the file's name and the command's verb, as processes.
    for (const auto& [codigo, argumentos] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"11", {"import", "Fichas.Dat", "--quiet"}}, {"12", {"fichas", "--quiet"}}}) {
        f.codigo = codigo;
        texto(files / "fichas.dat", {f.linea()});
        EXPECT_EQ(ingesta(argumentos), 0) << codigo;
        EXPECT_EQ(filas("select * from fichavacuno where codigo='" + codigo + "'"), 1);
    }
}

}  // namespace
}  // namespace ingesta::test
