/*
 * Tests TrataDato, which converts one cut value by its field code and index and stores it in the
 * shared article record. As the rows show, it returns 1 when stored, -1 on a conversion error and
 * 0 for a code outside the catalogue. The table test runs each case on a cleared record and checks
 * both the return value and the record. Other tests cover the error log lines and the record's
 * defaults, the tare and code-as-PLU rules driven by settings flags, the adicional lookup, the
 * regional decimal separator and the field catalogue.
 */
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/catalogo_campos.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "instalacion.h"
#include "support/numbers.h"

namespace ingesta::test {
namespace {

using TrataDatoTest = Instalacion;

// One table row: field code, raw text, index, expected return value and a check run on the record
// afterwards.
struct Caso {
    const char* codigo;
    const char* valor;
    std::int16_t indice;
    std::int16_t resultado;
    // Checks the record after the call.
    std::function<void(const RegistroArticulo&)> comprobar;
};

TEST_F(TrataDatoTest, ConvertsAndStoresEveryKindOfField) {
    // PRC keeps only its leading number ("12,50" gives 12, "abc" gives 0), and BAJA is 2 for "B"
    // or "2", else 0. COD rounds 12.5 half to even to 12, and CBA keeps its spaces. TXT index 30
    // lands in TXTExtra[9] and 121 in TXTExtra[100], the index minus 21, so 122 is out of range.
    // TARIF. accepts index 10 but not 11, TLT accepts 11 but not 12, and TEC rejects 40000 as too
    // big for 16 bits.
    const Caso casos[] = {
        {"PRC", "  12.50", 0, 1, [](auto& r) { EXPECT_DOUBLE_EQ(r.PRC.valor, 12.5); }},
        {"PRC", "12,50", 0, 1, [](auto& r) { EXPECT_DOUBLE_EQ(r.PRC.valor, 12.0); }},
        {"PRC", "abc", 0, 1, [](auto& r) { EXPECT_DOUBLE_EQ(r.PRC.valor, 0.0); }},
        {"BAJA", "B", 0, 1, [](auto& r) { EXPECT_EQ(r.BAJA.valor, 2); }},
        {"BAJA", "2", 0, 1, [](auto& r) { EXPECT_EQ(r.BAJA.valor, 2); }},
        {"BAJA", "1", 0, 1, [](auto& r) { EXPECT_EQ(r.BAJA.valor, 0); }},
        {"BAJA", "X", 0, 1, [](auto& r) { EXPECT_EQ(r.BAJA.valor, 0); }},
        {"ONKEY", "5", 0, 1, [](auto& r) { EXPECT_EQ(r.ONKEY.valor, 1); }},
        {"ONKEY", "0", 0, 1, [](auto& r) { EXPECT_EQ(r.ONKEY.valor, 0); }},
        {"PRC100", "0.0", 0, 1, [](auto& r) { EXPECT_FALSE(r.PRC100.valor); }},
        {"PRC100", "1", 0, 1, [](auto& r) { EXPECT_TRUE(r.PRC100.valor); }},
        {"COD", " 001234 ", 0, 1, [](auto& r) { EXPECT_EQ(r.COD.valor, 1234); }},
        {"COD", "12.5", 0, 1, [](auto& r) { EXPECT_EQ(r.COD.valor, 12); }},  // half to even
        {"PLU", "x1", 0, 1, [](auto& r) { EXPECT_EQ(r.PLU.valor, 0); }},
        {"IVA", "A", 0, 1, [](auto& r) { EXPECT_EQ(r.IVA.valor, 0); }},
        {"GPC", "2.5kg", 0, 1, [](auto& r) { EXPECT_EQ(r.GPC.valor, 2); }},
        {"CBA", " 84123 ", 0, 1, [](auto& r) { EXPECT_EQ(r.CBA.valor, " 84123 "); }},
        {"TXT", "MANZANA", 3, 1,
         [](auto& r) {
             EXPECT_EQ(r.TXT[3].valor, "MANZANA");
             EXPECT_TRUE(r.TXT[3].dado);
         }},
        {"TXT", "extra", 30, 1,
         [](auto& r) {
             EXPECT_EQ(r.TXTExtra[9], "extra");
             for (const auto& t : r.TXT)
                 EXPECT_FALSE(t.dado);
         }},
        {"TXT", "ultima", 121, 1, [](auto& r) { EXPECT_EQ(r.TXTExtra[100], "ultima"); }},
        {"TARIF.", "350", 10, 1,
         [](auto& r) {
             EXPECT_DOUBLE_EQ(r.TARIF[10].valor, 350.0);
             EXPECT_TRUE(r.TARIF[10].dado);
         }},
        {"TLT", "3", 11, 1, [](auto& r) { EXPECT_EQ(r.TLT[11].valor, 3); }},
        // Conversion errors: the value and its flag stay as they were.
        {"COD", "", 0, -1, [](auto& r) { EXPECT_FALSE(r.COD.dado); }},
        {"MOS", "1a", 0, -1, [](auto& r) { EXPECT_FALSE(r.MOS.dado); }},
        {"TEC", "40000", 0, -1, [](auto& r) { EXPECT_FALSE(r.TEC.dado); }},  // 16-bit
        {"TXT", "x", 122, -1, [](auto& r) { EXPECT_EQ(r.TXTExtra[100], ""); }},
        {"TXT", "x", -1, -1, [](auto& r) { EXPECT_FALSE(r.TXT[0].dado); }},
        {"TLT", "1", 12, -1, [](auto&) {}},
        {"TARIF.", "1", 11, -1, [](auto&) {}},
        // Codes outside the catalogue (exact, upper case) store nothing.
        {"XYZ", "1", 0, 0, [](auto& r) { EXPECT_FALSE(r.COD.dado); }},
        {"cod", "1", 0, 0, [](auto& r) { EXPECT_FALSE(r.COD.dado); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " '" + c.valor + "' " + std::to_string(c.indice));
        // The record is shared, so it is cleared first; each row's check then sees only what its
        // own call stored.
        LimpiarRegistro();
        EXPECT_EQ(TrataDato(c.codigo, c.valor, c.indice), c.resultado);
        c.comprobar(registroArticulo());
    }
}

// The error line reads exactly as it always has; the field, index and text follow on a line
// of their own.
TEST_F(TrataDatoTest, ConversionErrorIsLoggedWithTheFieldOnTheNextLine) {
    EXPECT_EQ(TrataDato("CAD", "abc", 0), kDatoErroneo);
    EXPECT_EQ(TrataDato("TXT", "x", 200), kDatoErroneo);
    // The prefix is stripped, so the four lines compare exactly. "abc" for CAD gives a type
    // mismatch and index 200 for TXT a subscript error, each followed by its field line.
    EXPECT_EQ(lineasDelLog(),
              (std::vector<std::string>{"(TrataDato)Err:Type mismatch", "Campo CAD índice 0: 'abc'",
                                        "(TrataDato)Err:Subscript out of range",
                                        "Campo TXT índice 200: 'x'"}));
}

TEST_F(TrataDatoTest, RecordDefaultsTellMissingFieldsApart) {
    TrataDato("COD", "5", 0);
    // Clearing after a stored COD shows that LimpiarRegistro resets both the flag and the value.
    // PRC, JTEC and FAM default to -1, so a missing field can be told from a given 0, while COD
    // and TRM1 default to 0.
    LimpiarRegistro();
    const RegistroArticulo& r = registroArticulo();
    EXPECT_FALSE(r.COD.dado);
    EXPECT_EQ(r.COD.valor, 0);
    EXPECT_DOUBLE_EQ(r.PRC.valor, -1.0);
    EXPECT_EQ(r.JTEC.valor, -1);
    EXPECT_EQ(r.FAM.valor, -1);
    EXPECT_EQ(r.TRM1.valor, 0);
}

TEST_F(TrataDatoTest, TareRulesOfTheMarkers) {
    const struct {
        const char* texto;
        std::int32_t bdp, bdpnot;
    } casos[] = {{"1500", 2, 0}, {"2500", 2, 0}, {"3500", 4, 0}, {"999", 1, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        varPublics().bdp = true;
        varPublics().bdpnot = false;
        ASSERT_EQ(TrataDato("TAR", c.texto, 0), kDatoGuardado);
        EXPECT_EQ(registroArticulo().TAR.valor, c.bdp);
        varPublics().bdpnot = true;
        ASSERT_EQ(TrataDato("TAR", c.texto, 0), kDatoGuardado);
        EXPECT_EQ(registroArticulo().TAR.valor, c.bdpnot);
    }
    varPublics().bdp = false;
    varPublics().bdpnot = false;
    TrataDato("TAR", "1500", 0);
    EXPECT_EQ(registroArticulo().TAR.valor, 1500);
}

// With CodigoComoPlu, a PLU of 0 takes the code only when COD was stored first and is below 1000.
// So 999 is copied but 1000 is not, a COD stored after the PLU is not copied, and nothing is
// copied with the flag off.
TEST_F(TrataDatoTest, CodeBecomesPluOnlyWhenCodeCameFirstAndIsBelow1000) {
    varPublics().CodigoComoPlu = true;
    TrataDato("COD", "999", 0);
    TrataDato("PLU", "0", 0);
    EXPECT_EQ(registroArticulo().PLU.valor, 999);
    LimpiarRegistro();
    TrataDato("COD", "1000", 0);
    TrataDato("PLU", "0", 0);
    EXPECT_EQ(registroArticulo().PLU.valor, 0);
    LimpiarRegistro();
    TrataDato("PLU", "0", 0);  // COD still its default 0
    TrataDato("COD", "7", 0);
    EXPECT_EQ(registroArticulo().PLU.valor, 0);
    varPublics().CodigoComoPlu = false;
    LimpiarRegistro();
    TrataDato("COD", "7", 0);
    TrataDato("PLU", "0", 0);
    EXPECT_EQ(registroArticulo().PLU.valor, 0);
}

// The lookup of an adicional.dat code needs the database: without one the line is refused,
// which stops the import, instead of importing the line as an unknown article.
TEST_F(TrataDatoTest, AdicionalCodeWithoutADatabaseIsAConversionError) {
    // The adicional state sends COD through a database lookup; with no database open the lookup
    // fails, so TrataDato returns the conversion error and logs it.
    estadoArticulos().adicional = true;
    EXPECT_EQ(TrataDato("COD", "1234", 0), kDatoErroneo);
    EXPECT_TRUE(logContiene("(TrataDato)Err:"));
}

// The range prices follow the regional decimal separator, the price does not.
TEST(TrataDatoRegional, RangePriceUnderCommaLocale) {
    // LC_ALL is saved so the caller's locale can be put back afterwards, or removed if it was
    // unset.
    const char* antes = std::getenv("LC_ALL");
    const std::string guardado = antes ? antes : "";
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    // The separator is read again after the environment change; the test is skipped when the
    // Spanish locale gives no comma.
    support::refreshDecimalSeparator();
    if (support::decimalSeparator() != ',') {
        GTEST_SKIP() << "es_ES.UTF-8 is not installed";
    }
    LimpiarRegistro();
    // PRC1 is parsed with the regional separator, so "12,50" is 12.5, while PRC still stops at the
    // comma and gives 12.
    EXPECT_EQ(TrataDato("PRC1", "12,50", 0), kDatoGuardado);
    EXPECT_DOUBLE_EQ(registroArticulo().PRC1.valor, 12.5);
    EXPECT_EQ(TrataDato("PRC", "12,50", 0), kDatoGuardado);
    EXPECT_DOUBLE_EQ(registroArticulo().PRC.valor, 12.0);
    if (antes) {
        setenv("LC_ALL", guardado.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    support::refreshDecimalSeparator();
}

// The catalogue holds 31 codes, from COD to TLarge, and TrataDato must recognise each one given
// "1" at index 1. Lookup is exact on case, so "txt" finds nothing while "TXT" has length 80.
TEST(CatalogoCampos, ThirtyOneCodesEachKnownByTrataDato) {
    EXPECT_EQ(CatalogoCampos().size(), 31u);
    EXPECT_EQ(CatalogoCampos().front().codigo, "COD");
    EXPECT_EQ(CatalogoCampos().back().codigo, "TLarge");
    for (const CampoCatalogo& c : CatalogoCampos()) {
        SCOPED_TRACE(std::string(c.codigo));
        LimpiarRegistro();
        // A number fits every conversion; the answer must never be "unknown code".
        EXPECT_NE(TrataDato(c.codigo, "1", 1), kCodigoDesconocido);
    }
    EXPECT_EQ(BuscarEnCatalogo("TXT")->longitud, 80);
    EXPECT_EQ(BuscarEnCatalogo("txt"), nullptr);
}

}  // namespace
}  // namespace ingesta::test
