// Bad input ends an import with a clear status and a log line, never a crash, and keeps the
// rows written before it.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "importacion.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/importers.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

using EntradasMalas = Importacion;

TEST_F(EntradasMalas, BinaryFileAfterAGoodLine) {
    std::string binario = linea(1, 1, 1, 100, "A") + "\r\n";
    for (int i = 0; i < 4096; ++i)
        binario += static_cast<char>((i * 37) % 256);
    escribir(files / "fart.dat", binario);
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("Datos incorrectos en fichero de art"));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1"), "1");
}

TEST_F(EntradasMalas, LineNotValidInTheCodePage) {
    // 0x81 is not a Windows-1252 character.
    escribir(files / "fart.dat", linea(1, 1, 1, 100, "A") + "\r\n" + linea(2, 2, 1, 100, "B\x81") +
                                     "\r\n" + linea(3, 3, 1, 100, "C") + "\r\n");
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("Datos incorrectos en fichero de art"));
    EXPECT_TRUE(logContiene("line 2"));
    EXPECT_EQ(consulta("select count(*) from articulo"), "1");
    EXPECT_EQ(resultado().back(), "datos incorrectos en fichero de configuración...");
}

TEST_F(EntradasMalas, MisspeltCodeInTheLayout) {
    escribir(etc / "fart.dat.fia", "1\r\n\"COD\",\"\",1,6,0\r\n\"PCR\",\"\",13,19,0\r\n");
    datos({linea(1, 1, 1, 100, "A")});
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("'PCR'"));
    EXPECT_EQ(consulta("select count(*) from articulo"), "0");
}

TEST_F(EntradasMalas, LineShorterThanTheLayout) {
    datos({"000001"});  // MOS and PRC start past its end
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("(TrataDato)Err:"));

    // With tiendamt.txt the missing fields are skipped and the record goes through.
    escribir(control / "tiendamt.txt", "");
    EXPECT_EQ(importar(), 0);
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1"), "1");
}

TEST_F(EntradasMalas, EmptyFileInBackgroundEndsNormally) {
    datos({});
    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(fs::exists(control / "fart.log"));
    EXPECT_TRUE(resultado().empty());
}

TEST_F(EntradasMalas, EmptyFileInForegroundIsMissingInput) {
    datos({});
    VarPublics& vp = varPublics();
    vp.Fichero = "fart.dat";
    vp.MuestraMensajes = false;
    ImportarArticulos("fart.dat");
    EXPECT_EQ(vp.Exito, kExitoSinEntrada);
    EXPECT_TRUE(logContiene("Salida por NoExiste2."));
}

// Root ignores file permissions, so the database is made immutable (chattr +i), which binds
// root too; the engine then opens it read-only and every write fails.
TEST_F(EntradasMalas, ReadOnlyDatabase) {
    datos({linea(1, 1, 1, 100, "A")});
    const std::string ruta = base.string();
    if (std::system(("chattr +i '" + ruta + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "chattr +i does not work on this file system";
    }
    const int estado = importar();
    std::system(("chattr -i '" + ruta + "'").c_str());
    EXPECT_EQ(estado, kExitoErrorEjecucion);
    EXPECT_TRUE(logContiene("Error en ImportarArticulos"));
    EXPECT_EQ(consulta("select count(*) from articulo"), "0");
}

}  // namespace
}  // namespace ingesta::test
