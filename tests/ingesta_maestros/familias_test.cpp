/*
 * Checks the fampos.dat import started by CmdFamilias. Each line gives a section code, a family
 * code, a name and a picture; the row goes into fam_code with the scale number of the live seccion
 * row that Maestros set up. The cases cover updates to stored families, repeated lines, pictures
 * that exist or not, famplu setting the Index column, the status and log left by bad input, and
 * the language of the message box on a run-time error.
 */
#include <algorithm>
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

class Familias : public Maestros {
  protected:
    // A line of fampos.dat: section 1-2, family 3-5, name 6-40, picture from 41.
    static std::string linea(const std::string& seccion, int familia, const std::string& nombre,
                             const std::string& imagen) {
        // The section is copied as given, not padded, so "-1" fits its two columns. For example,
        // linea("01", 3, "Fruta", "NO IMAGE") gives "01003", then "Fruta" padded to 35, then "NO
        // IMAGE".
        return seccion + fmt::format("{:03}", familia) + ancho(nombre, 35) + imagen;
    }
    // Imports fampos.dat with the form's FamPos.dat button.
    std::shared_ptr<frmimportar> importar() {
        auto form = formulario();
        EXPECT_TRUE(form->CmdFamilias.click());
        return form;
    }
    // Index is quoted as a column name. ifnull would show a NULL picture as "NULL"; the expected
    // rows use "", so a family without a picture is stored with an empty text.
    Filas familias() const {
        return filas(
            "select codi_ident, codi_Fam, secc_maqui, txt_fam, \"Index\", ifnull(imagen, 'NULL') "
            "from fam_code order by codi_ident, codi_Fam");
    }
};

// Sections 01 and 02 map to scale numbers 11 and 12, while 03 has only a deleted section and gets
// 0. Family 3 appears twice and its later line wins with an empty picture. Family 4 keeps its
// Index 9 and old.jpg, because "NO IMAGE" (even with surrounding spaces) leaves the picture alone.
TEST_F(Familias, LinesBecomeFamiliesOfTheirSections) {
    // Only the lowercase file exists on disk.
    escribir(raiz / "carne.jpg", "jpg");
    // The host may write the path in another letter case and with '\\' between its parts.
    std::string carne = (raiz / "CARNE.JPG").string();
    std::replace(carne.begin(), carne.end(), '/', '\\');
    // Stored families 4 and 5 carry an Index and a picture that the import must either keep or
    // replace.
    sql("insert into fam_code (codi_ident, codi_Fam, secc_maqui, txt_fam, \"Index\", imagen) "
        "values (1, 4, 11, 'Verdura', 9, 'old.jpg'), (2, 5, 12, 'Carne', 2, 'old.jpg')");
    datos("fampos.dat", {
                            linea("01", 3, "Fruta", "NO IMAGE"),
                            linea("01", 4, "Verdura fresca", "  NO IMAGE  "),
                            "",
                            linea("02", 5, "  Carne  ", carne),
                            linea("03", 6, "Pescado", (raiz / "no-hay.jpg").string()),
                            "      ",
                            linea("01", 3, "Fruta de temporada", ""),
                        });
    auto form = importar();
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    // Family 5 stores the path as the line wrote it, because a file exists there in another case.
    // Family 6 names a file that does not exist and gets an empty picture.
    EXPECT_EQ(familias(), (Filas{
                              {"1", "3", "11", "Fruta de temporada", "0", ""},
                              {"1", "4", "11", "Verdura fresca", "9", "old.jpg"},
                              {"2", "5", "12", "Carne", "2", carne},
                              {"3", "6", "0", "Pescado", "0", ""},
                          }));
    // All 7 lines count, the blank and all-space ones included.
    EXPECT_EQ(varPublics().Porcentaje, "Linea : 7");
    EXPECT_EQ(form->LblProgreso.caption(), "Linea : 7");
    EXPECT_EQ(form->BarraProgreso.value(), 100);
    // Every import button on the form is enabled again after the run.
    for (ui::Button* b : {&form->cmdimportar, &form->CmdFichas, &form->CmdClientes, &form->CmdTaras,
                          &form->CmdFamilias, &form->CmdVend}) {
        EXPECT_TRUE(b->enabled()) << b->name();
    }
}

// With famplu the Index becomes the family code, both for a stored family (4) and a new one (8).
// Without it, the stored 9 stays and a new family gets 0.
TEST_F(Familias, FampluPosMakesTheFamilyCodeItsPosition) {
    for (const bool famplu : {false, true}) {
        sql("delete from fam_code");
        sql("insert into fam_code (codi_ident, codi_Fam, \"Index\") values (1, 4, 9)");
        datos("fampos.dat", {linea("01", 4, "Verdura", "NO IMAGE"), linea("01", 8, "Nueva", "")});
        // varPublics is shared state that stays set between rounds, so each round sets it before
        // importing.
        varPublics().famplu = famplu;
        importar();
        EXPECT_EQ(valor("select \"Index\" from fam_code where codi_Fam=4"), famplu ? "4" : "9");
        EXPECT_EQ(valor("select \"Index\" from fam_code where codi_Fam=8"), famplu ? "8" : "0");
    }
}

// Every ending leaves a status, a log line where something went wrong, the rows of the lines
// before it, and a form the user can go on with.
TEST_F(Familias, BadInputEndsWithItsStatusAndKeepsEarlierRows) {
    const std::string buena = linea("01", 3, "Fruta", "");
    struct Caso {
        const char* que;
        std::string contenido;  // bytes of fampos.dat; "-" for no file
        bool sinSecciones;
        std::int16_t exito;
        std::size_t filas;
        const char* log;
    };
    // 2 + 3 + 35 + 9960 = 10,000 characters; unlike in clientes.dat, a line this long imports
    // normally.
    const std::string largo = linea("02", 7, "Largo", std::string(9960, 'x'));
    const Caso casos[] = {
        {"missing file", "-", false, kExitoSinEntrada, 0, nullptr},
        {"no live section", buena + "\r\n", true, kExitoSinEntrada, 0, nullptr},
        {"minus sign in the section", buena + "\r\n" + linea("-1", 4, "Mal", "") + "\r\n", false,
         kExitoErrorEjecucion, 1, "Error:9 --> Subscript out of range (section code -1) (línea 2)"},
        {"one line", buena, false, kExitoTerminado, 1, nullptr},
        {"short line and letters", "01\r\nABxyzNombre\r\n", false, kExitoTerminado, 2, nullptr},
        {"invalid in the code page", buena + "\r\n0100\x81\r\n", false, kExitoErrorEjecucion, 1,
         "(línea 2)"},
        {"binary", buena + std::string("\r\n01\0\0\x01 x", 9), false, kExitoErrorEjecucion, 1,
         "Binary data in line 2"},
        {"10,000 characters", largo + "\r\n", false, kExitoTerminado, 1, nullptr},
        {"empty file", "", false, kExitoTerminado, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sql("delete from fam_code");
        std::filesystem::remove(files / "fampos.dat");
        if (c.contenido != "-") escribir(files / "fampos.dat", c.contenido);
        // Marks every section deleted, including the live ones.
        if (c.sinSecciones) sql("update seccion set borrado=1");
        auto form = importar();
        EXPECT_EQ(varPublics().Exito, c.exito);
        EXPECT_EQ(valor("select count(*) from fam_code"), std::to_string(c.filas));
        if (c.log) {
            EXPECT_TRUE(logContiene(c.log));
        }
        EXPECT_TRUE(form->CmdFamilias.enabled());
        EXPECT_TRUE(form->cmdimportar.enabled());
        EXPECT_TRUE(form->txtfichero.enabled());
        // Brings sections 1 and 2 back, leaving 3 deleted, so the next case sees the fixture's
        // sections.
        sql("update seccion set borrado=0 where codi_ident<3");
    }
    EXPECT_EQ(valor("select imagen from fam_code where codi_Fam=7"), "");
}

// A section of "-5" causes the run-time error. Idioma 0 shows the Spanish text, and 1000 shows the
// short "ERROR :" form.
TEST_F(Familias, ARunTimeErrorShowsTheMessageOfTheLanguage) {
    for (const auto& [idioma, texto] : {std::pair<int, const char*>{0,
                                                                    "Fallo en la lectura del "
                                                                    "archivo FAMPOS.DAT"},
                                        {1000, "ERROR : FAMPOS.DAT"}}) {
        datos("fampos.dat", {linea("-5", 1, "Mal", "")});
        varPublics().Idioma = static_cast<std::int16_t>(idioma);
        importar();
        ASSERT_FALSE(mensajes().empty());
        EXPECT_EQ(mensajes().back(), texto);
    }
    // Counts the boxes so far, then imports the same failing file with MuestraMensajes off; no new
    // box may appear.
    const std::size_t vistos = mensajes().size();
    varPublics().MuestraMensajes = false;
    importar();
    EXPECT_EQ(mensajes().size(), vistos);
}

}  // namespace
}  // namespace ingesta::test
