/*
 * Tests the reading and writing of .fia layout files and the cutting of one data line by such a
 * layout. Each test writes a layout under etc/ and reads it with LeerFormato, going through
 * RutaFormato where the data-file name or the case of the extension matters. It then checks the
 * first-line both-systems flag and the fields. The last test cuts lines with CortarLinea and
 * checks the shared article record, which LimpiarRegistro clears between cases.
 */
#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/cortar_linea.h"
#include "ingesta/importararticulos/layout_file.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "instalacion.h"
#include "support/runtime_error.h"

namespace ingesta::test {
namespace {

using LayoutTest = Instalacion;

TEST_F(LayoutTest, ReadsEntriesInOrderWithQuotedCommasAndEmptyNumbers) {
    // This layout has spaces around items, a comma inside a quoted description, an empty fifth
    // item, a blank line and a last line with no CR LF. The blank line yields no field, so four
    // fields remain.
    escribir(etc / "fart.dat.fia",
             "1\r\n"
             "\"COD\",\"Código\",1,6,0\r\n"
             " \"TXT\" , \"Texto, linea 1\" , 7 , 26 , 0 \r\n"
             "\"TXT\",\"Texto\",27,30,\r\n"
             "\r\n"
             "\"PRC\",\"Precio\",31,37,0");  // no ending on the last line
    const FormatoFichero f = LeerFormato(RutaFormato(ntq.string(), "fart.dat"));
    EXPECT_TRUE(f.ambosSistemas);
    ASSERT_EQ(f.campos.size(), 4u);
    EXPECT_EQ(f.campos[0].codigo, "COD");
    EXPECT_EQ(f.campos[1].codigo, "TXT");
    EXPECT_EQ(f.campos[1].descripcion, "Texto, linea 1");
    EXPECT_EQ(f.campos[1].inicio, 7);
    EXPECT_EQ(f.campos[1].fin, 26);
    EXPECT_EQ(f.campos[2].indice, 0);  // empty number
    EXPECT_EQ(f.campos[3].codigo, "PRC");
    EXPECT_EQ(f.campos[3].fin, 37);
}

TEST_F(LayoutTest, BothSystemsFlagOnlyForExactlyOne) {
    const struct {
        const char* primera;
        bool esperado;
    } casos[] = {{"1", true}, {"\"1\"", true}, {"0", false}, {"true", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.primera);
        escribir(etc / "a.fia", std::string(c.primera) + "\r\n\"COD\",\"C\",1,6,0\r\n");
        const FormatoFichero f = LeerFormato(etc / "a.fia");
        EXPECT_EQ(f.ambosSistemas, c.esperado);
        ASSERT_EQ(f.campos.size(), 1u);
        EXPECT_EQ(f.campos[0].codigo, "COD");
    }
}

TEST_F(LayoutTest, ExtensionMatchedWithoutRegardToCase) {
    escribir(etc / "plrm.asc.FIA", "0\r\n\"PLU\",\"Plu\",1,4,0\r\n");
    EXPECT_EQ(LeerFormato(RutaFormato(ntq.string(), "plrm.asc")).campos.at(0).codigo, "PLU");
}

// A missing file, a field line with four items and a letter where a column number belongs each
// throw support::RuntimeError.
TEST_F(LayoutTest, BrokenLayoutsAreErrors) {
    EXPECT_THROW(LeerFormato(etc / "missing.fia"), support::RuntimeError);
    escribir(etc / "corto.fia", "1\r\n\"COD\",\"C\",1,6\r\n");  // four items
    EXPECT_THROW(LeerFormato(etc / "corto.fia"), support::RuntimeError);
    escribir(etc / "letras.fia", "1\r\n\"COD\",\"C\",uno,6,0\r\n");
    EXPECT_THROW(LeerFormato(etc / "letras.fia"), support::RuntimeError);
}

TEST_F(LayoutTest, WriterWritesCrLfWithoutSpacesAndReadsBack) {
    FormatoFichero f;
    f.ambosSistemas = true;
    f.campos = {{"COD", "Código", 1, 6, 0}, {"TXT", "Texto, 2", 7, 46, 1}};
    EscribirFormato(etc / "nuevo.dat.FIA", f);
    // The installation code page is Windows-1252: "ó" is one byte.
    EXPECT_EQ(leer(etc / "nuevo.dat.FIA"),
              "1\r\n\"COD\",\"C\xf3"
              "digo\",1,6,0\r\n\"TXT\",\"Texto, 2\",7,46,1\r\n");
    // Reading back turns the single byte into "Código" again, and RutaFormato finds the file
    // despite its upper-case .FIA extension.
    const FormatoFichero leido = LeerFormato(RutaFormato(ntq.string(), "nuevo.dat"));
    ASSERT_EQ(leido.campos.size(), 2u);
    EXPECT_EQ(leido.campos[0].descripcion, "Código");
    EXPECT_EQ(leido.campos[1].indice, 1);
}

// Cutting: fields past the end of a short line are cut empty unless a marker says skip.
TEST_F(LayoutTest, CuttingAShortLineAndTheSkipRule) {
    FormatoFichero f;
    f.campos = {{"COD", "", 1, 6, 0}, {"TXT", "", 7, 12, 0}, {"TAR", "", 13, 17, 0}};
    ReglaSalto ninguna;
    // With no skip rule the 10-character line ends inside TXT (columns 7–12, cut to "MANZ") and
    // before TAR (13–17). So TAR is cut empty, and the cut ends as an error that names that field.
    auto corte = CortarLinea(f, "000123MANZ", ninguna);
    EXPECT_EQ(corte.resultado, kDatoErroneo);  // TAR cut empty
    EXPECT_EQ(corte.campo->codigo, "TAR");
    EXPECT_EQ(registroArticulo().TXT[0].valor, "MANZ");

    LimpiarRegistro();
    // With the second flag set, a field lying past the line's end is skipped rather than cut
    // empty, so the line is stored and TAR stays not given.
    EXPECT_EQ(CortarLinea(f, "000123MANZ", ReglaSalto{false, true}).resultado, kDatoGuardado);
    EXPECT_FALSE(registroArticulo().TAR.dado);

    // tiendamt: a field starting exactly at the line's length is skipped too.
    LimpiarRegistro();
    // This 13-character line ends exactly where TAR starts; with the first flag that field is
    // skipped as well, and TXT takes columns 7–12, "MANZAN".
    EXPECT_EQ(CortarLinea(f, "000123MANZANA", ReglaSalto{true, false}).resultado, kDatoGuardado);
    EXPECT_EQ(registroArticulo().TXT[0].valor, "MANZAN");
    EXPECT_FALSE(registroArticulo().TAR.dado);

    // Columns count characters, not bytes.
    LimpiarRegistro();
    // The two accented letters take more than one byte each in UTF-8. Counting characters still
    // puts "ÑANDÚ." in columns 7–12 and "00100" in TAR, which is read as 100.
    EXPECT_EQ(CortarLinea(f, "000123ÑANDÚ.00100", ninguna).resultado, kDatoGuardado);
    EXPECT_EQ(registroArticulo().TXT[0].valor, "ÑANDÚ.");
    EXPECT_EQ(registroArticulo().TAR.valor, 100);
}

}  // namespace
}  // namespace ingesta::test
