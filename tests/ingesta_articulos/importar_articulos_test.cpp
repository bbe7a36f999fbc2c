#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "importacion.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/conversores.h"
#include "ui/headless_host.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST_F(Importacion, ResultLinesRowsAndTheSameCodeTwice) {
    const std::string a = linea(1, 1, 1, 1250, "MANZANA");
    const std::string b = linea(2, 2, 1, 300, "PERA");
    datos({a, "", a, b});
    ASSERT_EQ(importar(), 0);
    EXPECT_EQ(resultado(), (std::vector<std::string>{a + " --> 1 Cambio de Precio",
                                                     a + " --> 4 Sin Modificación",
                                                     b + " --> 1 Cambio de Precio"}));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1"), "1");
    EXPECT_EQ(consulta("select Euros from articulo where codigo=1"), "12.5");
    EXPECT_TRUE(logContiene("Fichero resultado:fart.log"));
    EXPECT_TRUE(logContiene("Estado de Back:True"));
}

// A name with folders in front still names its result file after the file alone, in the
// control folder (whose subfolders need not exist).
TEST_F(Importacion, ResultFileOfAFileInASubfolderLiesInTheControlFolder) {
    const std::string a = linea(1, 1, 1, 1250, "MANZANA");
    escribir(etc / "sub.d" / "fart.dat.fia", leer(etc / "fart.dat.fia"));
    datos({a}, "sub.d/fart.dat");
    ASSERT_EQ(importar("sub.d/fart.dat"), 0);
    EXPECT_THAT(resultado("fart.log"), ElementsAre(a + " --> 1 Cambio de Precio"));
    EXPECT_TRUE(logContiene("Fichero resultado:fart.log"));
}

TEST_F(Importacion, WithdrawalAndAdicionalLinesGetTheDriversOwnCodes) {
    const std::string baja = linea(3, 3, 1, 0, "");
    const std::string sinPrecio = linea(4, 4, 1, 0, "LECHUGA");  // has a text: no withdrawal
    datos({baja, sinPrecio});
    ASSERT_EQ(importar(), 0);
    const auto r = resultado();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], baja + " --> 99");
    EXPECT_EQ(r[1].substr(0, sinPrecio.size() + 5), sinPrecio + " --> ");
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=3"), "0");

    // The adicional flag ignores letter case; the lookup finds nothing, so COD becomes 0.
    fs::copy_file(etc / "fart.dat.fia", etc / "ADICIONAL.DAT.fia");
    datos({linea(5, 5, 1, 100, "X")}, "ADICIONAL.DAT");
    ASSERT_EQ(importar("ADICIONAL.DAT"), 0);
    EXPECT_THAT(resultado("ADICIONAL.log"), ElementsAre(linea(5, 5, 1, 100, "X") + " --> 96 "));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=5"), "0");
}

// The control record deletes every article and key, with crfpvp.exe run first when present;
// the lines after it import into the emptied tables.
TEST_F(Importacion, TotalWithdrawalRunsItsConverterAndLeavesNoResultLine) {
    escribir(etc / "total.dat.fia",
             "0\r\n\"COD\",\"\",1,6,0\r\n\"MOS\",\"\",7,9,0\r\n\"PRC\",\"\",10,16,0\r\n");
    for (const bool conversor : {true, false}) {
        SCOPED_TRACE(conversor ? "crfpvp.exe present" : "crfpvp.exe absent");
        fs::remove(raiz / "crfpvp-ran");
        fs::remove(control / "crfpvp.exe");
        if (conversor) {
            programa(control, "crfpvp.exe", "touch '" + (raiz / "crfpvp-ran").string() + "'");
        }
        ejecutarSql("insert into articulo (codigo, plu, borrado) values (1, 1, 0), (2, 2, 1)");
        ejecutarSql("insert into teclas (codi_tec, codigo) values (1, 1), (2, 0)");
        datos({"9999999990000100", "0000070010000250"}, "total.dat");
        ASSERT_EQ(importar("total.dat"), 0);
        EXPECT_EQ(fs::exists(raiz / "crfpvp-ran"), conversor);
        const auto r = resultado("total.log");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].substr(0, 21), "0000070010000250 --> ");
        EXPECT_EQ(consulta("select group_concat(codigo) from articulo"), "7");
        EXPECT_EQ(consulta("select count(*) from teclas"), "0");
        EXPECT_EQ(consulta("select count(*) from seccion"), "2");
        ejecutarSql("delete from articulo");
    }
}

TEST_F(Importacion, EndingStatusesOfMissingAndBadInput) {
    datos({linea(1, 1, 1, 100, "A")}, "sinformato.dat");
    EXPECT_EQ(importar("sinformato.dat"), 10);
    EXPECT_TRUE(logContiene("Salida por NoExiste1."));

    EXPECT_EQ(importar("fart.dat"), 11);  // layout present, data file missing
    EXPECT_TRUE(logContiene("Salida por NoExiste2."));

    const std::string bien = linea(1, 1, 1, 100, "A");
    datos({bien, "00000X0001010000100B"});
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("(TrataDato)Err:"));
    EXPECT_THAT(resultado(), ElementsAre(bien + " --> 1 Cambio de Precio",
                                         "datos incorrectos en fichero de configuración..."));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1"), "1");
}

TEST_F(Importacion, NoResultFileWhenTheConverterIsPresent) {
    programa(control, "transpluasc.exe", "exit 0");
    datos({linea(1, 1, 1, 100, "A")});
    ASSERT_EQ(importar(), 0);
    EXPECT_FALSE(fs::exists(control / "fart.log"));
    EXPECT_EQ(consulta("select count(*) from articulo"), "1");
}

// The converters make the article file; the import must wait for them to end.
TEST_F(Importacion, ConvertersRunHiddenAndAreWaitedFor) {
    const std::string l = linea(8, 8, 1, 800, "HECHO POR PANXTRA");
    programa(control, "PANXTRA.EXE",
             "sleep 0.3; printf '" + l + "\\r\\n' > '" + (files / "fart.dat").string() + "'");
    ASSERT_EQ(importar(), 0);
    EXPECT_THAT(resultado(), ElementsAre(l + " --> 1 Cambio de Precio"));

    // xmsb200 runs in PathFile after the named file was removed there.
    const std::string m = linea(9, 9, 1, 900, "HECHO POR XMSB200");
    datos({linea(10, 10, 1, 100, "VIEJO")});
    fs::remove(control / "PANXTRA.EXE");
    programa(files, "xmsb200.exe",
             "test -e fart.dat && exit 1; printf '" + m + "\\r\\n' > fart.dat");
    ASSERT_EQ(importar(), 0);
    EXPECT_THAT(resultado(), ElementsAre(m + " --> 1 Cambio de Precio"));
}

// Relative paths on the command line mean the folder the command was started in, also after
// the xmsb200.exe step has made --files the current folder: the converter is found, the data
// file read, and every log line lands in --ntq.
TEST_F(Importacion, RelativePathsSurviveTheXmsb200Step) {
    const std::string m = linea(9, 9, 1, 900, "HECHO POR XMSB200");
    programa(files, "xmsb200.exe", "printf '" + m + "\\r\\n' > fart.dat");
    const std::string orden = fmt::format(
        "cd '{}' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
        "INGESTA_CONTROL_DIR=control "
        "'{}' import fart.dat --ntq ntq --files ./files --base '{}' --quiet --log >/dev/null 2>&1",
        raiz.string(), INGESTA_COMMAND, base.filename().string());
    const int st = std::system(orden.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_THAT(resultado(), ElementsAre(m + " --> 1 Cambio de Precio"));
    EXPECT_TRUE(logContiene("XMSB200.EXE finished"));
    EXPECT_TRUE(logContiene("Fichero resultado:fart.log"));
    EXPECT_FALSE(fs::exists(files / "ntq"));
}

// In-process runs: the import form hidden on the headless host, as the dispatcher runs it.
class ImportacionEnProceso : public Importacion {
  protected:
    void SetUp() override {
        Importacion::SetUp();
        VarPublics& vp = varPublics();
        vp.Fichero = "fart.dat";
        vp.MuestraMensajes = false;
        vp.Idioma = 0;
        anterior_ = ui::setHost(&host_);
    }
    void TearDown() override {
        ui::setHost(anterior_);
        Importacion::TearDown();
    }

    // The headless host, with a hook on every yield.
    struct Anfitrion : ui::HeadlessHost {
        std::function<void()> alCeder;
        void yield() override {
            HeadlessHost::yield();
            if (alCeder) alCeder();
        }
    } host_;
    ui::Host* anterior_ = nullptr;
};

TEST_F(ImportacionEnProceso, CancelRequestStopsBetweenRecords) {
    datos({linea(1, 1, 1, 100, "A"), linea(2, 2, 1, 100, "B"), linea(3, 3, 1, 100, "C"),
           linea(4, 4, 1, 100, "D")});
    varPublics().ModoBackground = true;
    int yields = 0;
    // The first yield is the driver's own before the loop; the third is that of record 2.
    host_.alCeder = [&] {
        if (++yields == 3) varPublics().Cancelar = true;
    };
    ImportarArticulos("fart.dat");
    EXPECT_EQ(varPublics().Exito, kExitoCancelado);
    EXPECT_EQ(resultado().size(), 2u);
    EXPECT_EQ(consulta("select count(*) from articulo"), "2");
}

// The step looks for its converter in PathFile as the host named it, not from inside the folder
// it has just changed into.
TEST_F(ImportacionEnProceso, Xmsb200StepFindsItsConverterFromARelativePathFile) {
    programa(files, "xmsb200.exe", "touch hecho");
    const fs::path antes = fs::current_path();
    fs::current_path(raiz);
    varPublics().PathFile = "files";
    EXPECT_NO_THROW(EjecutarConversores("fart.dat", *frmImportar()));
    const fs::path despues = fs::current_path();
    fs::current_path(antes);
    EXPECT_TRUE(fs::exists(files / "hecho"));
    EXPECT_TRUE(fs::equivalent(despues, files));
}

// The host's CancelarImportacion during a yield of the records (its own event handlers run
// there) unloads the forms and closes the workspace: the record under way still completes on
// its database, and the import ends stopped on the request, in background and in foreground.
TEST_F(ImportacionEnProceso, HostCancelStopsAtTheNextRecord) {
    std::vector<std::string> lineas;
    for (int i = 1; i <= 8; ++i)
        lineas.push_back(linea(i, i, 1, 100, "X"));
    datos(lineas);
    for (const bool fondo : {true, false}) {
        SCOPED_TRACE(fondo ? "background" : "foreground");
        fs::remove(control / "fart.log");
        ejecutarSql("delete from articulo");
        DescargarVarPublics();
        VarPublics& vp = varPublics();
        vp.PathNTQ = ntq.string();
        vp.PathFile = files.string();
        vp.PathBase = base.string();
        ControlImportQV c;
        c.MuestraMensajes(false);
        c.Idioma(0);
        int registros = 0;
        // The records' yields come once the result file exists.
        host_.alCeder = [&] {
            if (fs::exists(control / "fart.log") && ++registros == 3) c.CancelarImportacion();
        };
        if (fondo) {
            c.Importar_Background("fart.dat");
        } else {
            c.importar();
            auto form = varPublics().FrmImportar;
            form->txtfichero.setText("fart.dat");
            form->cmdimportar.click();
            EXPECT_FALSE(form->loaded());
        }
        host_.alCeder = nullptr;
        EXPECT_EQ(varPublics().Exito, kExitoCancelado);
        EXPECT_EQ(c.Exito(), fondo ? kExitoTerminado : kExitoCancelado);
        EXPECT_EQ(resultado().size(), 3u);
        EXPECT_EQ(consulta("select count(*) from articulo"), "3");
        EXPECT_FALSE(logContiene("Error en ImportarArticulos"));
        EXPECT_EQ(dbaccess::Database::openCount(), 0);
    }
}

TEST_F(ImportacionEnProceso, ForegroundProgressCountsBlankLines) {
    datos({linea(1, 1, 1, 100, "A"), "", linea(2, 2, 1, 100, "B")});
    std::vector<std::string> progreso;
    host_.alCeder = [&] { progreso.push_back(varPublics().Porcentaje); };
    ImportarArticulos("fart.dat");
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    // Progress is shown before the yield of each record; the first yield comes before the loop.
    EXPECT_THAT(progreso, ElementsAre("", "Línea : 1", "Línea : 2", "Línea : 3"));
    const double barra = frmImportar()->BarraProgreso.value();
    EXPECT_GT(barra, 60.0);
    EXPECT_LT(barra, 100.0);
    EXPECT_EQ(resultado().size(), 2u);
}

}  // namespace
}  // namespace ingesta::test
