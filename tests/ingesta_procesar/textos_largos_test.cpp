// Extra description lines into linTxt2040.

#include <string>

#include "fixture.h"
#include "ingesta/importararticulos/textos_largos.h"

namespace ingesta::test {
namespace {

// Article 123 has PLU 45 and counter 2. The record is emptied and given COD 123, so only the lines
// a test sets are non-empty.
class TextosLargos : public Procesar {
  protected:
    void SetUp() override {
        Procesar::SetUp();
        Insertar("articulo", {{"codigo", 123}, {"plu", 45}, {"codi_ident", 2}});
        LimpiarRegistro();
        Dar(registroArticulo().COD, 123);
    }
    // Extra line i of the record (layout TXT index 21 + i).
    static void Linea(int i, const std::string& texto) {
        // Index i lands in column txt_(21 + i): 0 goes to txt_21 and 59 goes to txt_80.
        registroArticulo().TXTExtra[static_cast<std::size_t>(i)] = texto;
    }
    dbaccess::Value Columna(const std::string& columna) {
        return Valor("select * from linTxt2040 where codigo=123", columna);
    }
};

TEST_F(TextosLargos, LinesUpTo34CharactersAreStoredLongerOnesLoggedAndKept) {
    Linea(0, "PRIMERA   ");
    // Thirty-four A's plus two blanks are trimmed to exactly 34 and stored. The 35 B's and 200 C's
    // exceed the limit, so they are only logged.
    Linea(5, std::string(34, 'A') + "  ");
    Linea(6, std::string(35, 'B'));
    Linea(7, std::string(200, 'C'));
    Linea(59, "ULTIMA");
    ASSERT_TRUE(GuardarTextosLargos(*db, registroArticulo()));
    EXPECT_EQ(Contar("linTxt2040"), 1);
    EXPECT_EQ(Columna("plu").toLong(), 45);
    EXPECT_EQ(Columna("mostrador").toLong(), 2);
    EXPECT_EQ(Columna("tran_txt2"), dbaccess::Value(""));
    EXPECT_EQ(Columna("txt_21"), dbaccess::Value("PRIMERA"));
    EXPECT_EQ(Columna("txt_26"), dbaccess::Value(std::string(34, 'A')));
    // On a new row, a line that is too long leaves its column null.
    EXPECT_TRUE(Columna("txt_27").isNull());
    EXPECT_TRUE(Columna("txt_28").isNull());
    // An unset line is written as empty text, unlike a line that is too long.
    EXPECT_EQ(Columna("txt_22"), dbaccess::Value(""));
    EXPECT_EQ(Columna("txt_80"), dbaccess::Value("ULTIMA"));
    EXPECT_EQ(LineasDelLog("Supera 34 caracteres Código:123 " + std::string(35, 'B')), 1);
    EXPECT_EQ(LineasDelLog("Supera 34 caracteres Código:123 " + std::string(200, 'C')), 1);

    // A second import updates the same row; a line now too long keeps what it had.
    Insertar("linTxt2040", {{"codigo", 999}});  // another article's row stays alone
    LimpiarRegistro();
    Dar(registroArticulo().COD, 123);
    // Forty characters is too long, so txt_21 keeps PRIMERA from the first import.
    Linea(0, std::string(40, 'D'));
    Linea(1, "SEGUNDA");
    ASSERT_TRUE(GuardarTextosLargos(*db, registroArticulo()));
    EXPECT_EQ(Contar("linTxt2040 where codigo=123"), 1);
    EXPECT_EQ(Columna("txt_21"), dbaccess::Value("PRIMERA"));
    EXPECT_EQ(Columna("txt_22"), dbaccess::Value("SEGUNDA"));
    EXPECT_EQ(Columna("txt_26"), dbaccess::Value(""));
}

// With the converter present, "CORTA     " is stored with its five trailing blanks instead of
// being trimmed.
TEST_F(TextosLargos, WithTheConverterTrailingBlanksAreKept) {
    varPublics().ConversorPresente = true;
    Linea(0, "CORTA     ");
    ASSERT_TRUE(GuardarTextosLargos(*db, registroArticulo()));
    EXPECT_EQ(Columna("txt_21"), dbaccess::Value("CORTA     "));
}

TEST_F(TextosLargos, ArticleThatDoesNotExistWritesNothing) {
    Dar(registroArticulo().COD, 999);
    Linea(0, "TEXTO");
    // With no article 999, the call returns false and adds no row.
    EXPECT_FALSE(GuardarTextosLargos(*db, registroArticulo()));
    EXPECT_EQ(Contar("linTxt2040"), 0);
}

}  // namespace
}  // namespace ingesta::test
