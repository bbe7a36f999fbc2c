/*
 * Drives the ingesta command as a child process against a fresh database on each engine. SetUp
 * runs initdb from an empty folder, adds two sections and writes the field layout. Each test then
 * writes fart.dat and runs import, and checks the per-line results in fart.log plus the articulo
 * rows. The cases cover initdb leaving no stray file and refusing an existing database, lines
 * repeating or changing a price, and a bad line stopping the import with exit code 18.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "engines.h"
#include "instalacion.h"
#include "support/codepage.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

int sistema(const std::string& linea) {
    const int st = std::system(linea.c_str());
    // Returns the shell's exit code, or -1 when the child did not exit normally, e.g. when it was
    // killed by a signal.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The installation of the article import tests with its management database on each engine,
// made by `ingesta initdb` run in an empty folder: the layout COD 1-6, PLU 7-10, MOS 11-12,
// PRC 13-19, TXT 20-39 and two sections.
class ImportacionEnMotores : public Instalacion,
                             public ::testing::WithParamInterface<dbaccess::testing::EngineCase> {
  protected:
    void SetUp() override {
        Instalacion::SetUp();
        destino = dbaccess::testing::freshDatabase(GetParam().name);
        fs::create_directories(raiz / "vacia");
        // initdb runs with vacia as its working folder, and its output is discarded. The first
        // test checks that vacia stays empty.
        ASSERT_EQ(sistema(fmt::format("cd '{}' && '{}' initdb '{}' >/dev/null 2>&1",
                                      (raiz / "vacia").string(), INGESTA_COMMAND, destino)),
                  0);
        auto db = dbaccess::Database::open(destino);
        db->execute("insert into seccion (codi_ident, secc_maqui, borrado) values (1, 1, false)");
        db->execute("insert into seccion (codi_ident, secc_maqui, borrado) values (2, 2, false)");
        // The layout fields end at column 39, matching the 6+4+2+7+20 = 39 characters that linea
        // builds.
        escribir(etc / "fart.dat.fia",
                 "1\r\n\"COD\",\"Código\",1,6,0\r\n\"PLU\",\"Plu\",7,10,0\r\n"
                 "\"MOS\",\"Mostrador\",11,12,0\r\n\"PRC\",\"Precio\",13,19,0\r\n"
                 "\"TXT\",\"Texto\",20,39,0\r\n");
    }

    static std::string linea(int cod, int plu, int mos, int prc, const std::string& txt) {
        // Numbers are zero-padded and the text is left-aligned to 20. For example,
        // (1,1,1,1250,"MANZANA") gives "000001" "0001" "01" "0001250" followed by MANZANA and 13
        // blanks.
        return fmt::format("{:06}{:04}{:02}{:07}{:<20}", cod, plu, mos, prc, txt);
    }
    void datos(const std::vector<std::string>& lineas) {
        std::string texto;
        for (const auto& l : lineas)
            texto += l + "\r\n";
        escribir(files / "fart.dat", texto);
    }
    int importar() {
        // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from the environment, and the
        // control folder is passed through INGESTA_CONTROL_DIR. The return value is the exit code.
        return sistema(fmt::format(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM INGESTA_CONTROL_DIR='{}' '{}' "
            "import fart.dat --ntq '{}' --files '{}' --base '{}' --quiet >/dev/null 2>&1",
            control.string(), INGESTA_COMMAND, ntq.string(), files.string(), destino));
    }
    std::vector<std::string> resultado() const {
        std::vector<std::string> out;
        for (const auto& l : lineas(control / "fart.log"))
            out.push_back(support::CodePage::installation().decode(l));
        return out;
    }
    // The rows of articulo as "codigo plu Euros des_plu1 borrado", in code order.
    std::vector<std::string> articulos() const {
        std::vector<std::string> filas;
        auto db = dbaccess::Database::open(destino);
        auto rs = db->openRecordset("select * from articulo order by codigo, plu");
        for (; !rs->eof(); rs->moveNext())
            filas.push_back(fmt::format("{} {} {} {} {}", rs->get("codigo").toLong(),
                                        rs->get("plu").toLong(), rs->get("Euros").toDouble(),
                                        rs->get("des_plu1").toString(),
                                        rs->get("borrado").toString()));
        return filas;
    }

    std::string destino;
};

TEST_P(ImportacionEnMotores, InitdbMakesNoFileNamedAfterTheTarget) {
    EXPECT_TRUE(fs::is_empty(raiz / "vacia"));
    EXPECT_NE(sistema(fmt::format("'{}' initdb '{}' >/dev/null 2>&1", INGESTA_COMMAND, destino)),
              0);  // the tables exist
}

TEST_P(ImportacionEnMotores, ArticlesAreInsertedChangedAndLeftAsTheyWere) {
    const std::string a = linea(1, 1, 1, 1250, "MANZANA");
    const std::string b = linea(2, 2, 1, 300, "PERA");
    // The empty line leaves no entry in the log. The repeated line gives 4, so four data lines
    // yield three results.
    datos({a, "", a, b});
    ASSERT_EQ(importar(), 0);
    EXPECT_EQ(resultado(), (std::vector<std::string>{a + " --> 1 Cambio de Precio",
                                                     a + " --> 4 Sin Modificación",
                                                     b + " --> 1 Cambio de Precio"}));
    // Only article 2's price changes, from 300 to 350, which is 3.5 euros. Article 1 stays at
    // 12.5.
    datos({linea(2, 2, 1, 350, "PERA")});
    ASSERT_EQ(importar(), 0);
    // The text as cut from the line, blanks included, on every engine.
    EXPECT_THAT(articulos(), ElementsAre(fmt::format("1 1 12.5 {:<20} False", "MANZANA"),
                                         fmt::format("2 2 3.5 {:<20} False", "PERA")));
}

TEST_P(ImportacionEnMotores, ABadLineEndsTheImportAndKeepsTheLinesBeforeIt) {
    const std::string bien = linea(7, 7, 1, 100, "A");
    // The second line's COD field contains a non-digit. The import exits with 18, logs the error,
    // and keeps the good line before it.
    datos({bien, "00000X0001010000100B"});
    EXPECT_EQ(importar(), 18);
    EXPECT_THAT(resultado(), ElementsAre(bien + " --> 1 Cambio de Precio",
                                         "datos incorrectos en fichero de configuración..."));
    EXPECT_THAT(articulos(), ElementsAre(fmt::format("7 7 1 {:<20} False", "A")));
}

// Each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ImportacionEnMotores,
                         ::testing::ValuesIn(dbaccess::testing::allEngines()),
                         [](const auto& engine) { return engine.param.name; });

}  // namespace
}  // namespace ingesta::test
