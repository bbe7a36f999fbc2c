// Withdrawals, key files, extra description lines, adicional.dat and barcodes, each through
// `ingesta import` on a real management database.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "importacion.h"

namespace ingesta::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// Builds a layout file: a header line "0", then each entry, every line ended by CR LF. For
// example, {"\"COD\",\"\",1,6,0"} gives "0\r\n\"COD\",\"\",1,6,0\r\n".
std::string Formato(const std::vector<std::string>& campos) {
    std::string texto = "0\r\n";
    for (const auto& c : campos)
        texto += c + "\r\n";
    return texto;
}

// Section 1 is made multiple, with both transmission flags set, and key 4 is bound to code 1. Then
// an article and its withdrawal (price 0, blank text) are imported in one file.
TEST_F(Importacion, WithdrawalRecordMarksTheRowAndReleasesItsSection) {
    ejecutarSql(
        "update seccion set multiple=1, enviardatos='GA', tran_sec='S', tran_secSC10='S' "
        "where codi_ident=1");
    ejecutarSql(
        "insert into teclas (codi_tec, codi_ident, codigo, borrado, tran_tec) values "
        "(4, 1, 1, 0, 'S')");
    const std::string alta = linea(1, 1, 1, 125, "MANZANA");
    const std::string baja = linea(1, 1, 1, 0, "");
    datos({alta, baja});
    ASSERT_EQ(importar(), 0);
    EXPECT_THAT(resultado(), ElementsAre(alta + " --> 1 Cambio de Precio", baja + " --> 99"));
    // "1|||60" means the row is withdrawn, both PLU transmission flags are empty, and tran_ep is
    // 60 characters long and all blank, because trim leaves nothing.
    EXPECT_EQ(consulta("select borrado || '|' || tran_plu || '|' || tran_pluSC10 || '|' || "
                       "length(tran_ep) || trim(tran_ep) from articulo where codigo=1"),
              "1|||60");
    // The section's multiple becomes -1, and tran_secSC10 is emptied while tran_sec keeps 'S'.
    EXPECT_EQ(consulta("select multiple || '|' || tran_sec || '|' || tran_secSC10 from seccion "
                       "where codi_ident=1"),
              "-1|S|");
    // The key on code 1 is marked deleted and its tran_tec emptied, so the concatenation gives
    // just "1".
    EXPECT_EQ(consulta("select borrado || tran_tec from teclas where codigo=1"), "1");

    // The same article again is new: the withdrawn code no longer counts as existing.
    datos({alta});
    ASSERT_EQ(importar(), 0);
    EXPECT_THAT(resultado(), ElementsAre(alta + " --> 1 Cambio de Precio"));
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=1 and borrado=0"), "1");
}

// Article 4 comes first and stays; the withdrawn article's own section (3) has no row, so the
// import ends with its error status after the article was marked.
TEST_F(Importacion, WithdrawalWhoseArticleSectionIsMissingEndsTheImport) {
    // Code 1 is placed in section 3, while SetUp created only sections 1 and 2.
    ejecutarSql(
        "insert into articulo (codigo, plu, codi_ident, secc_maqui, borrado) values "
        "(1, 1, 3, 3, 0)");
    datos({linea(4, 4, 1, 100, "PERA"), linea(1, 1, 1, 0, ""), linea(5, 5, 1, 100, "UVA")});
    // PERA was written before the failing withdrawal. UVA comes after it, so it is never reached,
    // as the count of 0 below shows.
    EXPECT_EQ(importar(), 12);
    EXPECT_TRUE(logContiene("Error en ImportarArticulos: 3021"));
    EXPECT_EQ(consulta("select borrado from articulo where codigo=1"), "1");
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=4"), "1");
    EXPECT_EQ(consulta("select count(*) from articulo where codigo=5"), "0");
}

class FicherosDeTeclas : public Importacion {
  protected:
    void SetUp() override {
        Importacion::SetUp();
        // Codes 1 and 2 are imported before each test so that the key files have articles to bind.
        datos({linea(1, 1, 1, 100, "MANZANA"), linea(2, 2, 1, 200, "PERA")});
        ASSERT_EQ(importar(), 0);
    }
};

TEST_F(FicherosDeTeclas, OrdtecBindsAndReleasesSectionKeys) {
    ejecutarSql(
        "insert into teclas (codi_tec, codi_ident, Tabla, codigo, borrado) values "
        "(20, 1, 0, 2, 0), (21, 1, 0, 2, 0)");
    // Layout: COD 1-6, MOS 7-8, TEC 9-11, JTEC 12-13.
    escribir(etc / "ordtec.dat.fia", Formato({"\"COD\",\"\",1,6,0", "\"MOS\",\"\",7,8,0",
                                              "\"TEC\",\"\",9,11,0", "\"JTEC\",\"\",12,13,0"}));
    // Cut by the layout, "000001|01|012|00" puts code 1 on key 12. "000002|01|000|00" gives code 2
    // key 0, which, per the checks below, releases keys 20 and 21 that held code 2.
    datos({"0000010101200", "0000020100000"}, "ordtec.dat");
    ASSERT_EQ(importar("ordtec.dat"), 0);
    EXPECT_THAT(resultado("ordtec.log"), ::testing::IsEmpty());
    // Key 12 takes section 1, table 0, and the code, PLU and text of article 1, with tran_tecSC10
    // 1 and prog_tec TOUCH.
    EXPECT_EQ(
        consulta("select codi_ident || '|' || Tabla || '|' || codigo || '|' || plu || '|' "
                 "|| trim(desc_plu) || '|' || tran_tecSC10 || '|' || prog_tec from teclas where "
                 "codi_tec=12"),
        "1|0|1|1|MANZANA|1|TOUCH");
    EXPECT_EQ(consulta("select group_concat(borrado || codigo) from teclas where codi_tec in "
                       "(20, 21)"),
              "10,10");
}

// tec.dat carries the scale in its GPC column and names the article by PLU and counter.
TEST_F(FicherosDeTeclas, TecDatBindsScaleKeysByPluAndIgnoresRecordsWithCodeAndPlu) {
    // Layout: COD 1-6, PLU 7-10, MOS 11-12, GPC 13-14, TEC 15-17.
    escribir(etc / "tec.dat.fia",
             Formato({"\"COD\",\"\",1,6,0", "\"PLU\",\"\",7,10,0", "\"MOS\",\"\",11,12,0",
                      "\"GPC\",\"\",13,14,0", "\"TEC\",\"\",15,17,0"}));
    // "000000|0002|01|07|005" has code 0 and PLU 2, so it binds key 5 on scale 7 to article 2.
    // "000001|0001|01|07|006" has both a code and a PLU and is dropped, leaving one key row.
    datos({"00000000020107005", "00000100010107006"}, "tec.dat");
    ASSERT_EQ(importar("tec.dat"), 0);
    EXPECT_EQ(consulta("select count(*) from teclas"), "1");
    EXPECT_EQ(consulta("select numero_eqp || '|' || codi_tec || '|' || Tabla || '|' || codigo "
                       "from teclas"),
              "7|5|0|2");
}

TEST_F(Importacion, ExtraDescriptionLinesGoToLinTxt2040) {
    // Text entries by index: 0 at 20-39, 21 at 40-79, 22 at 80-279 and 80 at 280-299.
    escribir(etc / "largo.dat.fia",
             Formato({"\"COD\",\"\",1,6,0", "\"PLU\",\"\",7,10,0", "\"MOS\",\"\",11,12,0",
                      "\"PRC\",\"\",13,19,0", "\"TXT\",\"\",20,39,0", "\"TXT\",\"\",40,79,21",
                      "\"TXT\",\"\",80,279,22", "\"TXT\",\"\",280,299,80"}));
    // Nineteen characters of numbers, then 20 + 40 + 200 + 20 characters of text, so the line is
    // 299 characters long and matches the layout.
    const std::string l = fmt::format("{:06}{:04}{:02}{:07}{:<20}{:<40}{}{:<20}", 1, 1, 1, 100,
                                      "MANZANA", "LINEA VEINTIUNO", std::string(200, 'X'), "FIN");
    datos({l}, "largo.dat");
    ASSERT_EQ(importar("largo.dat"), 0);
    EXPECT_THAT(resultado("largo.log"), ElementsAre(l + " --> 1 Cambio de Precio"));
    // The 200-character text for index 22 is not stored and stays NULL; the log line checked below
    // reports it as longer than 34 characters.
    EXPECT_EQ(consulta("select plu || '|' || mostrador || '|' || txt_21 || '|' || "
                       "ifnull(txt_22, 'null') || '|' || txt_80 || '|' || tran_txt2 from "
                       "linTxt2040 where codigo=1"),
              "1|1|LINEA VEINTIUNO|null|FIN|");
    EXPECT_TRUE(logContiene("Supera 34 caracteres Código:1 " + std::string(200, 'X')));
}

// adicional.dat carries the code and the new price only: every other stored value stays, the
// price ranges included.
TEST_F(Importacion, AdicionalCarriesPriceChangesOnly) {
    // Article 1 uses price ranges (usatramos 1) and has every checked attribute set; article 2 has
    // no ranges.
    ejecutarSql(
        "insert into articulo (codigo, plu, codi_ident, secc_maqui, codi_Fam, Caducidad, tara, "
        "etq, Euros, usatramos, des_plu1, codi_pes, lmix, poid, tipo_iva, borrado) values "
        "(1, 11, 2, 2, 7, 10, 15, 3, 1.0, 1, 'MANZANA', 'W', 1, 4, 2, 0), "
        "(2, 12, 1, 1, 9, 0, 0, 0, 2.0, 0, 'PERA', 'U', 0, 0, 1, 0)");
    ejecutarSql(
        "insert into tramos (codigo, borrado, tramo1, euros1, tramo2, euros2) values "
        "(1, 0, 1.5, 0.9, 3, 0.8)");
    escribir(etc / "adicional.dat.fia", Formato({"\"COD\",\"\",1,6,0", "\"PRC\",\"\",7,13,0"}));
    // Each line is a 6-digit code and a 7-digit price. Code 1 becomes 150, code 2 becomes 250, and
    // code 9 has no article and gets 96; 150 is stored as Euros 1.5.
    datos({"0000010000150", "0000020000250", "0000090000100"}, "adicional.dat");
    ASSERT_EQ(importar("adicional.dat"), 0);
    EXPECT_THAT(resultado("adicional.log"),
                ElementsAre("0000010000150 --> 1 Cambio de Precio",
                            "0000020000250 --> 1 Cambio de Precio", "0000090000100 --> 96 "));
    EXPECT_EQ(consulta("select Euros || '|' || plu || '|' || codi_ident || '|' || codi_Fam || "
                       "'|' || Caducidad || '|' || tara || '|' || etq || '|' || des_plu1 || "
                       "'|' || codi_pes || '|' || lmix || '|' || poid || '|' || tipo_iva || "
                       "'|' || usatramos from articulo where codigo=1"),
              "1.5|11|2|7|10|15|3|MANZANA|W|1|4|2|1");
    // tramo2 reads back as "3.0", which shows it is stored as a real and not the integer inserted.
    EXPECT_EQ(consulta("select tramo1 || '|' || euros1 || '|' || tramo2 || '|' || euros2 || '|' "
                       "|| borrado from tramos where codigo=1"),
              "1.5|0.9|3.0|0.8|0");
    EXPECT_EQ(consulta("select Euros || '|' || codi_Fam || '|' || usatramos from articulo "
                       "where codigo=2"),
              "2.5|9|0");
    // Code 9 created no row.
    EXPECT_EQ(consulta("select count(*) from articulo"), "2");

    // Again: the article without ranges is unchanged; one with ranges always counts as changed.
    ASSERT_EQ(importar("adicional.dat"), 0);
    EXPECT_THAT(resultado("adicional.log"),
                ElementsAre(EndsWith("--> 1 Cambio de Precio"), EndsWith("--> 4 Sin Modificación"),
                            EndsWith("--> 96 ")));
}

TEST_F(Importacion, ShortBarcodesReadAgainAreUnchanged) {
    escribir(etc / "fart.dat.fia",
             Formato({"\"COD\",\"\",1,6,0", "\"PLU\",\"\",7,10,0", "\"MOS\",\"\",11,12,0",
                      "\"PRC\",\"\",13,19,0", "\"TXT\",\"\",20,39,0", "\"CBA\",\"\",40,52,0"}));
    std::vector<std::string> lineas;
    int cod = 0;
    // Eight barcodes of 3 to 13 digits. cod runs from 1 to 8 and gives each line its code, its PLU
    // and a price of 101 to 108.
    for (const char* cba : {"1234", "1234567", "12345678", "123456789", "12345678901",
                            "400638133393", "4006381333931", "123"}) {
        ++cod;
        // The CBA field is columns 40-52, so every barcode is left-aligned and padded to 13
        // characters.
        lineas.push_back(fmt::format("{:06}{:04}{:02}{:07}{:<20}{:<13}", cod, cod, 1, 100 + cod,
                                     "ARTICULO", cba));
    }
    datos(lineas);
    ASSERT_EQ(importar(), 0);
    EXPECT_THAT(resultado(), Each(EndsWith("--> 1 Cambio de Precio")));
    ASSERT_EQ(importar(), 0);
    // The result file holds only the second run's lines, so its size equals the number of data
    // lines.
    EXPECT_EQ(resultado().size(), lineas.size());
    EXPECT_THAT(resultado(), Each(EndsWith("--> 4 Sin Modificación")));
}

}  // namespace
}  // namespace ingesta::test
