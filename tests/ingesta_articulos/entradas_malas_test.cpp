// Bad input ends an import with a clear status and a log line, never a crash, and keeps the
// rows written before it.
#include <cstdlib>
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

// A binary file is cut like any other; its first line fails the conversion of its code.
TEST_F(EntradasMalas, BinaryFileAfterAGoodLine) {
    std::string binario = linea(1, 1, 1, 100, "A") + "\r\n";
    for (int i = 0; i < 4096; ++i)
        binario += static_cast<char>((i * 37) % 256);
    escribir(files / "fart.dat", binario);
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("(TrataDato)Err:"));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1"), "1");
}

// The bytes Windows-1252 leaves undefined, and NUL, are imported as the host wrote them: the
// database keeps their characters, the result file the bytes, and the log says once where the
// first one is. Only a conversion decides a format error.
TEST_F(EntradasMalas, UndefinedBytesAndNulAreKeptAndLoggedOnce) {
    const std::string a = linea(1, 1, 1, 100, "A");
    std::string b = linea(2, 2, 1, 100, "BxxxxxxZ");
    b.replace(20, 6, std::string("\x81\x8D\x8F\x90\x9D\0", 6));  // from column 21 on
    std::string c = linea(3, 3, 1, 100, "C");
    c[25] = '\x90';
    escribir(files / "fart.dat", a + "\r\n" + b + "\r\n" + c + "\r\n");
    ASSERT_EQ(importar(), 0);
    EXPECT_EQ(consulta("select count(*) from articulo"), "3");
    EXPECT_EQ(consulta("select substr(hex(des_plu1), 1, 26) from articulo where codigo=2"),
              "42C281C28DC28FC290C29D005A");
    const auto r = lineas(control / "fart.log");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1], b + " --> 1 Cambio de Precio");
    EXPECT_EQ(r[2], c + " --> 1 Cambio de Precio");
    int avisos = 0;
    for (const auto& l : lineasDelLog()) {
        if (l.find("bytes sin carácter o nulos") != std::string::npos) {
            ++avisos;
            EXPECT_NE(l.find("línea 2, columna 21"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(avisos, 1);

    // A NUL where a number is expected is a conversion error like any other.
    std::string d = linea(4, 4, 1, 100, "D");
    d[3] = '\0';
    escribir(files / "fart.dat", a + "\r\n" + d + "\r\n");
    EXPECT_EQ(importar(), 18);
    EXPECT_TRUE(logContiene("(TrataDato)Err:Type mismatch"));
}

// In a UTF-8 installation a lenient reading would change the text, so a malformed line still
// stops the import, after the lines before it.
TEST_F(EntradasMalas, MalformedUtf8LineInAUtf8Installation) {
    ASSERT_EQ(setenv("TESSEL_CODEPAGE", "UTF-8", 1), 0);
    escribir(files / "fart.dat", linea(1, 1, 1, 100, "A") + "\r\n" + linea(2, 2, 1, 100, "B\xC3") +
                                     "\r\n" + linea(3, 3, 1, 100, "C") + "\r\n");
    const int estado = importar();
    unsetenv("TESSEL_CODEPAGE");
    EXPECT_EQ(estado, 18);
    EXPECT_TRUE(logContiene("Datos incorrectos en fichero de art"));
    EXPECT_EQ(consulta("select count(*) from articulo"), "1");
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
