/*
 * Tests for the import of tramos.dat through frmimportar. Each test writes a layout into the
 * control folder's etc/ and a data file into `files`, then starts the import with CmdTramos,
 * through ControlImportQV, or through the ingesta process. It then reads back the tramos and
 * articulo tables, Exito and Porcentaje in varPublics, the recorded message boxes and the log. The
 * fixture starts every test with articles 1 to 3 and the full layout kCompleto. Two replacement
 * hosts observe or cancel a running import from their yield hook.
 */
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

using Campos = std::vector<std::tuple<std::string, int, int>>;

// Every range field: COD 1-6, WGH 7, TRM1 8-13, PRC1 14-19, TRM2 20-25, PRC2 26-31.
const Campos kCompleto = {{"COD", 1, 6},    {"WGH", 7, 7},    {"TRM1", 8, 13},
                          {"PRC1", 14, 19}, {"TRM2", 20, 25}, {"PRC2", 26, 31}};

// Builds a line that fits kCompleto: the code zero-padded to six digits, then wgh, then four
// integers right-aligned in six columns each. For example, linea(1, "W", 1500, 250, 2500, 200)
// gives "000001W  1500   250  2500   200", which is 31 characters. wgh must be one character, or
// every later field shifts.
std::string linea(int cod, const std::string& wgh, int trm1, int prc1, int trm2, int prc2) {
    return fmt::format("{:06}{}{:6}{:6}{:6}{:6}", cod, wgh, trm1, prc1, trm2, prc2);
}

class Tramos : public Maestros {
  protected:
    void SetUp() override {
        Maestros::SetUp();
        // With Idioma 0 the tests expect Spanish message texts. Tests that set 1000 expect English
        // ones instead.
        varPublics().Idioma = 0;
        formato(kCompleto);
        for (int cod : {1, 2, 3})
            articulo(cod);
    }

    // The layout of tramos.dat in the control folder's etc/.
    void formato(const Campos& campos) {
        // The layout is a first line "1" followed by one line per field, written as
        // "CODE","",first,last,0 with 1-based inclusive columns.
        // MissingFilesEndWithElevenAndReadNothing shows that only the copy under control/etc is
        // read.
        std::vector<std::string> l{"1"};
        for (const auto& [codigo, inicio, fin] : campos)
            l.push_back(fmt::format("\"{}\",\"\",{},{},0", codigo, inicio, fin));
        texto(control / "etc" / "tramos.dat.fia", l);
    }

    void articulo(int cod, bool borrado = false) { sql(insercion(cod, borrado)); }

    // Articles start with codi_pes 'X', usatramos false and tran_plu 'S', so a test can see what
    // the import changes. borrado=true makes the article withdrawn.
    static std::string insercion(int cod, bool borrado = false) {
        return fmt::format(
            "insert into articulo (codigo, borrado, codi_pes, usatramos, tran_plu) "
            "values ({}, {}, 'X', false, 'S')",
            cod, borrado ? "true" : "false");
    }

    // Writes the data file, loads the form and runs the import to its end before returning. The
    // form is returned so tests can inspect its controls afterwards.
    std::shared_ptr<frmimportar> importar(const std::vector<std::string>& lineas) {
        texto(files / "tramos.dat", lineas);
        auto form = frmImportar();
        form->load();
        form->CmdTramos_Click();
        return form;
    }

    // tramo1|tramo2|euros1|precio1|euros2|precio2|tran_tramo of the range row of `cod`.
    std::string tramo(int cod) const {
        return fila(
            fmt::format("select tramo1, tramo2, euros1, precio1, euros2, precio2, "
                        "tran_tramo from tramos where codigo={}",
                        cod));
    }
};

// Each case imports one line for article 1. In the first case TRM1 1500 gives tramo1 1.5, TRM2
// 2500 gives tramo2 2.5, PRC1 250 gives euros1 2.5 and PRC2 200 gives euros2 2. precio1 and
// precio2 come out 1, and tran_tramo comes out empty.
TEST_F(Tramos, EachLineWritesTheRangeRowAndMarksItsArticle) {
    struct Caso {
        Campos campos;
        std::string linea;
        std::string tramo;    // the range row of article 1
        std::string codiPes;  // of article 1 afterwards
    };
    // These layouts leave fields out while the lines still carry every column, so the omitted
    // columns are simply not read.
    const Campos sinPrc1 = {{"COD", 1, 6}, {"TRM1", 8, 13}, {"TRM2", 20, 25}, {"PRC2", 26, 31}};
    const Campos sinTrm2 = {{"COD", 1, 6}, {"TRM1", 8, 13}, {"PRC2", 26, 31}};
    const Campos sinWgh = {{"COD", 1, 6}, {"TRM1", 8, 13}, {"PRC1", 14, 19}};
    // In the sixth case a TRM1 of -1 is stored as 0. Without PRC1, euros1 is 0 and precio1 stays
    // 1. Without TRM2, the second range is 0 even when PRC2 is given.
    for (const Caso& caso : {
             Caso{kCompleto, linea(1, "W", 1500, 250, 2500, 200), "1.5|2.5|2.5|1|2|1|", "W"},
             Caso{kCompleto, linea(1, "0", 500, 99, 0, 0), "0.5|0|0.99|1|0|1|", "W"},
             Caso{kCompleto, linea(1, "P", 0, 1, 0, 0), "0|0|0.01|1|0|1|", "W"},
             Caso{kCompleto, linea(1, "p", 0, 1, 0, 0), "0|0|0.01|1|0|1|", "U"},
             Caso{kCompleto, linea(1, "U", 0, 1, 0, 0), "0|0|0.01|1|0|1|", "U"},
             Caso{kCompleto, linea(1, "W", -1, 100, 3000, 50), "0|3|1|1|0.5|1|", "W"},
             // PRC2 alone: the first price is 0 and its constant 1 stays.
             Caso{sinPrc1, linea(1, " ", 1000, 0, 2000, 300), "1|2|0|1|3|1|", "X"},
             // The second range follows TRM2, not PRC2.
             Caso{sinTrm2, linea(1, " ", 1000, 0, 2000, 300), "1|0|0|1|0|0|", "X"},
             Caso{sinWgh, linea(1, "W", 1000, 100, 0, 0), "1|0|1|1|0|0|", "X"},
         }) {
        // Both tables are reset so each case starts with no range rows and with article 1's flags
        // at their inserted values.
        sql("delete from tramos");
        sql("update articulo set codi_pes='X', usatramos=false, tran_plu='S'");
        formato(caso.campos);
        importar({caso.linea});
        EXPECT_EQ(varPublics().Exito, kExitoTerminado) << caso.linea;
        EXPECT_EQ(tramo(1), caso.tramo) << caso.linea;
        // After a written row, usatramos is True and tran_plu reads as empty. codi_pes becomes W
        // for 'W', '0' and 'P', and U for 'p' and 'U'. A blank or absent WGH leaves it at X.
        EXPECT_EQ(fila("select codi_pes, usatramos, tran_plu from articulo where codigo=1"),
                  caso.codiPes + "|True|")
            << caso.linea;
    }
}

TEST_F(Tramos, OnlyLinesWithACodeAPriceAndALiveArticleWrite) {
    articulo(4, true);  // withdrawn, with no live row
    articulo(5, true);  // withdrawn, and live again below
    articulo(5);
    // Code 9 has no article and the empty line has no code. Code 4 exists only withdrawn, code 5
    // has a withdrawn row and a live one, and code 2 appears twice.
    importar({linea(9, "W", 1000, 100, 0, 0), "", linea(4, "W", 1000, 100, 0, 0),
              linea(5, "W", 1000, 100, 0, 0), linea(2, "W", 1000, 100, 0, 0),
              linea(2, "U", 2000, 300, 0, 0)});
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select * from tramos where codigo=9"), 0);
    EXPECT_EQ(filas("select * from tramos where codigo=4"), 0);
    // Only the live row of article 5 gets usatramos, and there is exactly one such row.
    EXPECT_EQ(valor("select count(*) from articulo where codigo=5 and usatramos=true"), "1");
    EXPECT_EQ(valor("select borrado from articulo where codigo=5 and usatramos=true"), "False");
    // A second line of the same code overwrites the first one's row.
    EXPECT_EQ(filas("select * from tramos where codigo=2"), 1);
    EXPECT_EQ(tramo(2), "2|0|3|1|0|1|");
    EXPECT_EQ(valor("select codi_pes from articulo where codigo=2"), "U");

    // Without a price field nothing is written; a withdrawn range row gets a live successor.
    sql("update tramos set borrado=true");
    // This layout has neither PRC1 nor PRC2.
    formato({{"COD", 1, 6}, {"TRM1", 8, 13}});
    importar({linea(3, "W", 1000, 100, 0, 0)});
    EXPECT_EQ(filas("select * from tramos where codigo=3"), 0);
    formato(kCompleto);
    importar({linea(2, "W", 4000, 500, 0, 0)});
    EXPECT_EQ(filas("select * from tramos where codigo=2 and borrado=false"), 1);
    EXPECT_EQ(valor("select tramo1 from tramos where codigo=2 and borrado=false"), "4");
    // The withdrawn row keeps tramo1 2, taken from the earlier line with TRM1 2000.
    EXPECT_EQ(valor("select tramo1 from tramos where codigo=2 and borrado=true"), "2");
}

TEST_F(Tramos, BadInputEndsWithItsStatusAndKeepsTheEarlierLines) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> lineas;  // "" in the layout case: the layout is changed
        Campos campos;
        std::int16_t exito;
        long tramos;  // rows written
        std::string mensaje;
        std::string log;
    };
    const std::string bueno = linea(1, "W", 1000, 100, 0, 0);
    // A valid line followed by 10000 extra characters, well beyond the last field. It must still
    // import.
    const std::string largo = linea(2, "W", 1000, 100, 0, 0) + std::string(10000, 'x');
    // Each case clears tramos and the recorded messages, so its counts and messages belong to this
    // import alone. A row written before the bad line stays in place.
    for (const Caso& caso : {
             // Zero-based offset 7 for six characters is the TRM1 field (columns 8-13), so only
             // the second line's TRM1 is not a number.
             Caso{"no numérico",
                  {bueno, linea(2, "W", 1000, 100, 0, 0).replace(7, 6, "   1x0")},
                  kCompleto,
                  kExitoErrorFormato,
                  1,
                  "Datos incorrectos en fichero de Precio por Tramos.",
                  "(TrataDato)Err:"},
             Caso{"corta",
                  {bueno, "000002W  1000"},
                  kCompleto,
                  kExitoErrorFormato,
                  1,
                  "Datos incorrectos en fichero de Precio por Tramos.",
                  "(TrataDato)Err:"},
             Caso{"código desconocido",
                  {bueno},
                  {{"COD", 1, 6}, {"PRX", 14, 19}},
                  kExitoErrorFormato,
                  0,
                  "Datos incorrectos en fichero de configuración",
                  "Código de campo desconocido en el formato: 'PRX' (línea 1)"},
             Caso{"binaria",
                  {bueno, std::string("0000\0\x01\x02", 7)},
                  kCompleto,
                  kExitoErrorFormato,
                  1,
                  "Datos incorrectos en fichero de Precio por Tramos.",
                  "línea 2 binaria"},
             Caso{"una línea", {bueno}, kCompleto, kExitoTerminado, 1, "", ""},
             // Nothing to import is no error, although the progress step has no line to divide.
             Caso{"vacío", {}, kCompleto, kExitoTerminado, 0, "", ""},
             Caso{"línea de 10.000", {bueno, largo}, kCompleto, kExitoTerminado, 2, "", ""},
         }) {
        sql("delete from tramos");
        host.clear();
        formato(caso.campos);
        importar(caso.lineas);
        EXPECT_EQ(varPublics().Exito, caso.exito) << caso.nombre;
        EXPECT_EQ(filas("select * from tramos"), caso.tramos) << caso.nombre;
        const std::vector<std::string> esperados = caso.mensaje.empty()
                                                       ? std::vector<std::string>{}
                                                       : std::vector<std::string>{caso.mensaje};
        // A failing case expects exactly one message box and a clean run expects none.
        EXPECT_EQ(mensajes(), esperados) << caso.nombre;
        if (!caso.log.empty()) {
            EXPECT_TRUE(logContiene(caso.log)) << caso.nombre;
        }
    }
}

TEST_F(Tramos, UndecodableLineEndsAsAFormatErrorAfterTheLinesBeforeIt) {
    // 0x81 has no character in Windows-1252.
    escribir(files / "tramos.dat", linea(1, "W", 1000, 100, 0, 0) + "\r\n" +
                                       linea(2, "W", 1000, 100, 0, 0) + "\x81\r\n" +
                                       linea(3, "W", 1000, 100, 0, 0) + "\r\n");
    // From here the message box is the English "Format error", while the log line checked below
    // stays in Spanish.
    varPublics().Idioma = 1000;
    auto form = frmImportar();
    form->load();
    form->CmdTramos_Click();
    EXPECT_EQ(varPublics().Exito, kExitoErrorFormato);
    EXPECT_EQ(filas("select * from tramos"), 1);
    EXPECT_EQ(mensajes(), std::vector<std::string>{"Format error"});
    EXPECT_TRUE(logContiene("Datos incorrectos en fichero de Precio por Tramos:"));
}

TEST_F(Tramos, MissingFilesEndWithElevenAndReadNothing) {
    auto form = frmImportar();
    form->load();
    form->CmdTramos_Click();  // no tramos.dat
    // Without a data file the import ends with kExitoSinEntrada before anything is read.
    EXPECT_EQ(varPublics().Exito, kExitoSinEntrada);
    texto(files / "tramos.dat", {linea(1, "W", 1000, 100, 0, 0)});
    // The layout is moved out of control/etc, so a data file is present but the layout the import
    // reads is not.
    fs::remove(control / "etc" / "tramos.dat.fia");
    // The layout of PathNTQ/etc is not the one this import reads.
    texto(etc / "tramos.dat.fia", {"1", "\"COD\",\"\",1,6,0", "\"PRC1\",\"\",14,19,0"});
    form->CmdTramos_Click();
    EXPECT_EQ(varPublics().Exito, kExitoSinEntrada);
    EXPECT_EQ(filas("select * from tramos"), 0);
    EXPECT_TRUE(mensajes().empty());
    // The import button is enabled again after this early end.
    EXPECT_TRUE(form->cmdimportar.enabled());
}

TEST_F(Tramos, RunTimeErrorEndsWithTwelveAndItsMessage) {
    // The database refuses the second line's range row, after the first line's was written.
    sqlite(
        "create trigger rechazo before insert on tramos when new.codigo = 2 "
        "begin select raise(abort, 'refused'); end");
    const std::vector<std::string> l{linea(1, "W", 1000, 100, 0, 0),
                                     linea(2, "W", 1000, 100, 0, 0)};
    importar(l);
    EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion);
    EXPECT_EQ(mensajes(), std::vector<std::string>{"Fallo en la lectura del archivo Tramos.dat"});
    EXPECT_TRUE(logContiene("Error:"));
    EXPECT_TRUE(logContiene("(línea 2)"));
    EXPECT_EQ(tramo(1), "1|0|1|1|0|1|");
    varPublics().Idioma = 1000;
    host.clear();
    // With the table gone the very first insert fails. Because Idioma is now 1000, the message is
    // the English one.
    sql("drop table tramos");
    importar(l);
    EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion);
    EXPECT_EQ(mensajes(), std::vector<std::string>{"ERROR : TRAMOS.DAT"});
}

// A host that notes at each yield whether the form takes another import meanwhile.
class HostQueMira : public ui::HeadlessHost {
  public:
    // Runs on each yield during an import. It records whether either import button is enabled at
    // that moment, which would let a second import start.
    void yield() override {
        auto form = frmImportar();
        vistos.push_back(form->cmdimportar.enabled() || form->CmdFamilias.enabled());
    }
    std::vector<bool> vistos;
};

TEST_F(Tramos, ProgressCountsEveryLineAndTheControlsComeBack) {
    HostQueMira mirador;
    ui::Host* antes = ui::setHost(&mirador);
    std::vector<std::string> l;
    for (int i = 0; i < 120; ++i)
        l.push_back(i % 2 ? "" : linea(1 + i % 3, "W", 1000, 100, 0, 0));
    auto form = importar(l);
    EXPECT_EQ(varPublics().Porcentaje, "Línea : 120");
    EXPECT_EQ(form->LblProgreso.caption(), "Línea : 120");
    EXPECT_TRUE(form->LblProgreso.visible());
    EXPECT_GT(form->BarraProgreso.value(), 98);
    EXPECT_LT(form->BarraProgreso.value(), 100);
    EXPECT_EQ(form->LblAyuda.caption(),
              "Importando el Fichero. Puede tardar varios minutos. Por favor, espere");
    // Disabled while the import runs (the window yields on the 51st line), all back after it.
    EXPECT_EQ(mirador.vistos, std::vector<bool>(2, false));
    const std::vector<ui::Control*> devueltos{
        &form->cmdimportar, &form->Command1[0], &form->Command1[7],
        &form->CmdFichas,   &form->CmdClientes, &form->CmdTaras,
        &form->CmdFamilias, &form->CmdVend,     &form->txtfichero};
    for (ui::Control* c : devueltos)
        EXPECT_TRUE(c->enabled()) << c->name();
    // The fixture host is restored before the English run.
    ui::setHost(antes);
    varPublics().Idioma = 1000;
    importar({linea(1, "W", 1000, 100, 0, 0)});
    EXPECT_EQ(varPublics().Porcentaje, "Line : 1");
    // The form kept from the first run now shows the English help text.
    EXPECT_EQ(form->LblAyuda.caption(), "Please wait");
}

// A host that asks to cancel at the first yield, as the Cancel button would.
class HostQueCancela : public ui::HeadlessHost {
  public:
    // Sets the shared cancel flag, which the import checks before it reads the next line.
    void yield() override { varPublics().Cancelar = true; }
};

TEST_F(Tramos, CancelStopsBeforeTheNextLineAndEndsWithZero) {
    HostQueCancela cancelador;
    ui::Host* antes = ui::setHost(&cancelador);
    std::vector<std::string> l;
    // A single connection inserts all 200 articles, whereas sql() would open and close the
    // database once per article.
    auto db = dbaccess::Database::open(base.string());
    for (int i = 1; i <= 200; ++i) {
        db->execute(insercion(100 + i));
        l.push_back(linea(100 + i, "W", 1000, 100, 0, 0));
    }
    db->close();
    importar(l);
    ui::setHost(antes);
    // The window yields on the 51st line, which is still imported.
    EXPECT_EQ(filas("select * from tramos"), 51);
    // A cancelled run ends with the same Exito as a complete one.
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
}

TEST_F(Tramos, EveryDoorRunsTheImport) {
    texto(files / "tramos.dat", {linea(1, "W", 1000, 100, 0, 0)});
    // The control's method, with the form only loaded.
    {
        ControlImportQV c;
        // The import runs without showing the form or any message box.
        c.MostrarFormulario(false);
        c.MuestraMensajes(false);
        c.ImportarTramos();
        EXPECT_EQ(varPublics().Exito, kExitoTerminado);
        EXPECT_FALSE(frmImportar()->visible());
    }
    EXPECT_EQ(tramo(1), "1|0|1|1|0|1|");
    // The dispatcher, by the file's name, and the command's own verb, as processes.
    texto(files / "tramos.dat", {linea(2, "W", 2000, 100, 0, 0)});
    // ingesta runs as a separate process on the same `base`, so its results are read back from the
    // database.
    EXPECT_EQ(ingesta({"import", "TRAMOS.DAT", "--quiet"}), 0);
    EXPECT_EQ(tramo(2), "2|0|1|1|0|1|");
    texto(files / "tramos.dat", {linea(3, "W", 3000, 100, 0, 0)});
    EXPECT_EQ(ingesta({"tramos", "--quiet"}), 0);
    EXPECT_EQ(tramo(3), "3|0|1|1|0|1|");
    // A dry run finds the layout of the control folder too, and changes nothing real.
    texto(files / "tramos.dat", {linea(3, "W", 9000, 100, 0, 0)});
    // TRM1 9000 would change code 3's row, yet the row stays as the previous run left it.
    EXPECT_EQ(ingesta({"tramos", "--dry-run", "--quiet"}), 0);
    EXPECT_EQ(tramo(3), "3|0|1|1|0|1|");
    fs::remove(files / "tramos.dat");
    // The process exit status equals the Exito for a missing input file.
    EXPECT_EQ(ingesta({"tramos", "--quiet"}), kExitoSinEntrada);
}

}  // namespace
}  // namespace ingesta::test
