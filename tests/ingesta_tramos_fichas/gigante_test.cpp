/*
 * Tests the path from a scale export to fart.dat. normalizaTexto maps each character of a name to
 * one the scales print. ConvertirLineaGigante turns one @-separated export line into a
 * fixed-column fart line, or into a state saying why not. The Gigante fixture drives the whole
 * chain through the taras.dat import: gigante.txt in the control folder names the export folder
 * and the mode, the export found there is converted, and the result is imported. PathFile points
 * at the control folder, and a section row is added for the imported articles.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/formato_gigante.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/linea_gigante.h"
#include "maestros.h"
#include "support/text.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;
using Estado = LineaGigante::Estado;

// An export line: the seven fields, each closed by the separator.
std::string exportada(const std::string& codigo, const std::string& tercero,
                      const std::string& nombre, const std::string& unidad,
                      const std::string& precio) {
    // Seven fields, each followed by '@': code, "  AB07 ", "x", tercero, name, unit and price.
    return codigo + "@  AB07 @x@" + tercero + "@" + nombre + "@" + unidad + "@" + precio + "@";
}

TEST(NormalizaTexto, MapsEveryCharacterToOneTheScalesPrint) {
    for (const auto& [de, a] : std::vector<std::pair<std::string, std::string>>{
             {"Jamón ibérico", "JAMON IBERICO"},
             {"Piña", "PI A"},
             {"a@b¥c", "AÑBÑC"},
             {"àèìòù äëïöü ÁÉÍÓÚ", "AEIOU AEIOU AEIOU"},
             {"x.y,z<1>_-/9", "X.Y,Z<1>_-/9"},
             {"Ñandú ç&%'\"", " ANDU      "},
             {"âß", "  "}}) {
        EXPECT_EQ(normalizaTexto(de), a) << de;
        // Each character maps to exactly one character, so the length never changes.
        EXPECT_EQ(support::charLength(normalizaTexto(de)), support::charLength(de)) << de;
    }
}

TEST(ConvertirLineaGigante, FixedColumnsFromTheSeparatedFields) {
    struct Caso {
        std::string linea;
        Estado estado;
        std::string fart;
    };
    const std::string jamon = "JAMON IBERICO            ";
    // Worked first case: code "2012345" gives 201234 twice, then "07", the name padded to 25, the
    // price 1.5 as 0000150 in seven digits, and unit K written as W.
    for (const Caso& caso : {
             Caso{exportada("\"2012345", "0", " Jamón ibérico ", "K", "1.5"), Estado::Escrita,
                  "20123420123407" + jamon + "0000150W"},
             // Field 3 replaces the code only from 1 to 9999, and when it is not B.
             Caso{exportada("\"2012345", "55", "Jamón ibérico", "N", "2"), Estado::Escrita,
                  "20123400005507" + jamon + "0000200U"},
             Caso{exportada("\"2012345", "1234", "Jamón ibérico", "n", "2"), Estado::Escrita,
                  "20123420123407" + jamon + "0000200W"},
             Caso{exportada("\"2012345", "10000", "Jamón ibérico", "N", "2"), Estado::Escrita,
                  "20123420123407" + jamon + "0000200U"},
             // A price that does not fit seven digits widens the line.
             Caso{exportada("\"2012345", "0", "Piña", "U", " 123456.78"), Estado::Escrita,
                  "20123420123407PI A                     12345678W"},
             Caso{exportada("\"1012345", "0", "Piña", "U", "1"), Estado::Filtrada, ""},
             Caso{exportada("2012345", "0", "Piña", "U", "1"), Estado::Filtrada, ""},
             Caso{"@@@@@@@@@@", Estado::Filtrada, ""},
             Caso{exportada("\"200000012", "0", "Piña", "U", "1"), Estado::SinNumeros, ""},
             Caso{"\"2@@@@@@@@@@@@@", Estado::SinNumeros, ""},
             Caso{"\"2012345", Estado::SinSeparadores, ""},
             Caso{"\"2012345@AB07@x@0@Piña@U@1", Estado::SinSeparadores, ""},
             // An empty field is read with the next one, and the rest of the line shifts.
             Caso{"\"2012345@AB07@@0@Piña@U@1@", Estado::SinSeparadores, ""},
         }) {
        // None of these names is longer than 25 characters, so nombreCortado stays false.
        const LineaGigante l = ConvertirLineaGigante(caso.linea);
        EXPECT_EQ(l.estado, caso.estado) << caso.linea;
        EXPECT_EQ(l.fart, caso.fart) << caso.linea;
        EXPECT_FALSE(l.nombreCortado) << caso.linea;
    }
}

// Worked: 14 columns of codes, 25 of name and 8 of price and unit give 47 characters, however long
// the name.
TEST(ConvertirLineaGigante, ALongNameIsCutToItsColumn) {
    for (const std::string& nombre :
         {std::string("Salchichón ibérico de bellota extra"), std::string(10000, 'x')}) {
        const LineaGigante l = ConvertirLineaGigante(exportada("\"2012345", "0", nombre, "U", "1"));
        EXPECT_EQ(l.estado, Estado::Escrita);
        EXPECT_TRUE(l.nombreCortado);
        EXPECT_EQ(l.fart.size(), 47u);
        EXPECT_EQ(l.fart.substr(14, 25), normalizaTexto(support::left(nombre, 25)));
    }
}

class Gigante : public Maestros {
  protected:
    void SetUp() override {
        Maestros::SetUp();
        host_ = raiz / "host";
        fs::create_directories(host_);
        // The article import reads fart.dat from PathFile: here, the control folder.
        files = control;
        varPublics().PathFile = control.string();
        sql("insert into seccion (codi_ident, secc_maqui, borrado) values (20, 1, false)");
    }

    void gigante(const std::string& modo) {
        // gigante.txt holds two lines: the export folder and the mode.
        texto(control / "gigante.txt", {host_.string(), modo});
    }

    // Imports through the dispatcher, as `ingesta import` would, in this process.
    std::shared_ptr<frmimportar> importar() {
        auto form = frmImportar();
        form->load();
        form->txtfichero.setText("taras.dat");
        form->cmdimportar.click();
        return form;
    }

    fs::path host_;
};

TEST_F(Gigante, TheExportBecomesFartDatAndIsImported) {
    gigante("STD");
    texto(host_ / "FART.SEC",
          {exportada("\"2012345", "0", "Jamón ibérico", "K", "12.5"), "\"1 cabecera@",
           exportada("\"2012346", "0", "Salchichón ibérico de bellota extra", "N", "3"),
           "\"2012347 sin separadores", exportada("\"2012348", "0", "Pera", "N", "1")});
    const int salida = ingesta({"import", "taras.dat", "--quiet"});
    EXPECT_EQ(salida, 0);
    EXPECT_EQ(lineas(control / "fart.dat"),
              (std::vector<std::string>{"20123420123407JAMON IBERICO            0001250W",
                                        "20123420123407SALCHICHON IBERICO DE BEL0000300U",
                                        "20123420123407PERA                     0000100U"}));
    EXPECT_TRUE(logContiene("adaptaGigante: nombre de más de 25 caracteres recortado (línea 3)"));
    EXPECT_TRUE(logContiene("adaptaGigante: línea 4 sin separadores, no se convierte"));
    EXPECT_TRUE(logContiene("Formato de fart.dat creado: " + (etc / "fart.dat.fia").string()));
    // The three lines share their code: the article import keeps the last one.
    EXPECT_EQ(fila("select des_plu1, codi_pes, plu, codi_ident from articulo where codigo=201234 "
                   "and borrado=false"),
              "PERA                     |U|1234|20");
}

TEST_F(Gigante, TheLayoutIsTheProjectsAndAnExistingOneIsNeverTouched) {
    gigante("STD");
    texto(host_ / "fart.sec", {});
    importar();
    ASSERT_TRUE(fs::exists(etc / "fart.dat.fia"));
    // With no layout present, the project's own layout is copied in.
    EXPECT_EQ(leer(etc / "fart.dat.fia"), leer(FORMATO_GIGANTE_DEL_PROYECTO));
    const FormatoFichero f = LeerFormato(etc / "fart.dat.fia");
    EXPECT_EQ(f.campos.size(), FormatoGigante().campos.size());
    // A site's own layout, in any letter case, stays as it is.
    fs::remove(etc / "fart.dat.fia");
    // Only the upper-case file exists, and the check below shows no lower-case copy is created
    // beside it.
    escribir(etc / "FART.DAT.FIA", "1\r\n\"COD\",\"\",7,12,0\r\n");
    importar();
    EXPECT_EQ(leer(etc / "FART.DAT.FIA"), "1\r\n\"COD\",\"\",7,12,0\r\n");
    EXPECT_FALSE(fs::exists(etc / "fart.dat.fia"));
}

TEST_F(Gigante, EspWithAnEmptyExportLeavesAnEmptyFartDatAndRunsTheArticleImport) {
    gigante("ESP");
    escribir(control / "fart.dat", "old\r\n");
    texto(host_ / "fart.sec", {"\"1 nada que importar@"});
    Grabadora grabadora;
    Importadores& t = importadores();
    // instalar replaces the importers with recorders. Putting adaptaGigante back keeps the real
    // conversion while the article import is only recorded.
    auto adapta = t.adaptaGigante;
    grabadora.instalar();
    t.adaptaGigante = adapta;
    importar();
    // The only export line is filtered, so fart.dat is emptied rather than left with its old
    // content.
    EXPECT_EQ(leer(control / "fart.dat"), "");
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(fart.dat)"});
}

TEST_F(Gigante, AMissingExportEndsTheImportWithTwelve) {
    gigante("STD");
    auto form = importar();
    EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion);
    // With no export file the import ends with code 53 in the log, and the import button is
    // enabled again.
    EXPECT_TRUE(logContiene("Err. Importando taras.dat: 53"));
    EXPECT_TRUE(form->cmdimportar.enabled());
}

}  // namespace
}  // namespace ingesta::test
