// The existing article: change detection, what is written, the markers that change the path,
// and the import lists.

#include <functional>
#include <string>

#include "fixture.h"

namespace ingesta::test {
namespace {

// One row of the change table: the name selects marker files and appears in the trace, `preparar`
// edits the globals and the record before processing, and `resultado` is what Procesar1 must
// return.
struct Cambio {
    const char* nombre;
    std::function<void(VarPublics&, RegistroArticulo&)> preparar;
    std::int16_t resultado;
    const char* columna;  // a column to check afterwards, or nullptr
    // Compared against the article-123 column only when `columna` is not null.
    dbaccess::Value valor;
};

TEST_F(Procesar, ExistingArticleChangeDetection) {
    // Cases that set `.valor` without Dar show how an ungiven field behaves: the expiry is still
    // written but counts as no change, while the label is not written at all. Return 1 means
    // changed and 4 means unchanged, as the list entry checked below shows.
    const Cambio casos[] = {
        {"same record", [](auto&, auto&) {}, 4, nullptr, {}},
        {"price", [](auto&, auto& r) { Dar(r.PRC, 130.0); }, 1, "Euros", 1.3},
        {"section only is written but no change", [](auto&, auto& r) { Dar(r.MOS, 3); }, 4,
         "secc_maqui", 3},
        {"expiry", [](auto&, auto& r) { Dar(r.CAD, 5); }, 1, "Caducidad", 5},
        {"expiry not given but not 0 is written, no change",
         [](auto&, auto& r) { r.CAD.valor = 5; }, 4, "Caducidad", 5},
        {"tare", [](auto&, auto& r) { Dar(r.TAR, 20); }, 1, "tara_envasado", 20},
        {"label not given is no change", [](auto&, auto& r) { r.ETQ.valor = 9; }, 4, "etq", 0},
        {"label", [](auto&, auto& r) { Dar(r.ETQ, 9); }, 1, "etq", 9},
        {"family", [](auto&, auto& r) { Dar(r.FAM, 8); }, 1, "codi_Fam", 8},
        {"family kept with ekobal", [](auto&, auto& r) { Dar(r.FAM, 8); }, 1, "codi_Fam", 7},
        {"VAT", [](auto&, auto& r) { Dar(r.IVA, 3); }, 1, "tipo_iva", 3},
        {"price per 100 g", [](auto&, auto& r) { Dar(r.PRC100, true); }, 1, "prc100g", true},
        {"waste", [](auto&, auto& r) { Dar(r.MER, 4); }, 1, "fcb", 4},
        {"pack", [](auto&, auto& r) { Dar(r.NPR, 4); }, 1, "ning", 4},
        {"key off", [](auto&, auto& r) { Dar(r.ONKEY, 0); }, 1, "onkey", false},
        {"preference", [](auto&, auto& r) { Dar(r.PRE, 4); }, 1, "Pref", 4},
        {"sale type", [](auto&, auto& r) { Dar(r.WGH, std::string("U")); }, 1, "codi_pes", "U"},
        {"sale type kept with No_modWGH",
         [](auto& v, auto& r) { v.No_modWGH = true, Dar(r.WGH, std::string("U")); }, 4, "codi_pes",
         "W"},
        {"picture", [](auto&, auto& r) { Dar(r.IMAGE, std::string(" a.png ")); }, 1, "imagen",
         "a.png"},
        {"text line 10", [](auto&, auto& r) { Dar(r.TXT[10], std::string("X")); }, 1, "des_plux",
         "X"},
        {"text line 11 is written but not compared",
         [](auto&, auto& r) { Dar(r.TXT[11], std::string("X")); }, 4, "des_plu11", "X"},
        {"letter type", [](auto&, auto& r) { Dar(r.TLT[2], 5); }, 1, "tip_let3", 5},
        {"texts left alone with hiper", [](auto&, auto& r) { Dar(r.TXT[0], std::string("PERA")); },
         4, "des_plu1", "MANZANA"},
        {"texts left alone with gestmag.imp",
         [](auto& v, auto& r) { v.gestmag = true, Dar(r.TXT[0], std::string("PERA")); }, 4,
         "des_plu1", "MANZANA"},
        {"NOTEXT: an empty line neither counts nor overwrites",
         [](auto& v, auto& r) { v.NOTEXT = true, Dar(r.TXT[0], std::string("  ")); }, 4, "des_plu1",
         "MANZANA"},
        {"without NOTEXT an empty line overwrites",
         [](auto&, auto& r) { Dar(r.TXT[0], std::string("")); }, 1, "des_plu1", ""},
        {"NOTEXT: a zero letter type neither counts nor overwrites",
         [](auto& v, auto& r) { v.NOTEXT = true, Dar(r.TLT[0], 0); }, 4, "tip_let1", 3},
        {"NOTEXT: a text still counts",
         [](auto& v, auto& r) { v.NOTEXT = true, Dar(r.TXT[0], std::string("PERA")); }, 1,
         "des_plu1", "PERA"},
        {"famplu.pos position", [](auto& v, auto& r) { v.famplu = true, Dar(r.PLU, 46); }, 1,
         "posicion", 46},
        {"tiendamt.txt", [](auto&, auto&) {}, 1, nullptr, {}},
    };
    // Each case tears the fixture down and sets it up again, so markers and global flags from one
    // case cannot reach the next.
    for (const Cambio& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        const std::string nombre = c.nombre;
        // Marker files are chosen from the case name: one starting with "tiendamt", or containing
        // "ekobal" or "hiper".
        if (nombre.starts_with("tiendamt")) Marcador("tiendamt.txt");
        if (nombre.find("ekobal") != std::string::npos) Marcador("etc/ekobal.dat.fia");
        if (nombre.find("hiper") != std::string::npos) Marcador("hiper");
        ArticuloEnviado();
        ASSERT_NO_FATAL_FAILURE();
        // A new import starts after the markers are written, since markers are only read when an
        // import starts.
        NuevaImportacion();
        RegistroArticulo& r = RegistroBase();
        // Given as 3 in every case, so 3 is the stored letter type that a zero under NOTEXT must
        // leave in place.
        Dar(r.TLT[0], 3);
        c.preparar(varPublics(), r);
        const std::int16_t resultado = Procesar1();
        EXPECT_EQ(resultado, c.resultado);
        if (c.columna) {
            EXPECT_EQ(Columna(123, c.columna), c.valor) << c.columna;
        }
        // Each send marker is cleared on a change and left as "S" otherwise.
        const char* esperada = c.resultado == 1 ? "" : "S";
        for (const auto& marca : kMarcasEnvio)
            EXPECT_EQ(Columna(123, marca).toString(), esperada) << marca;
        // tran_textoel is "S" whether or not the article changed.
        EXPECT_EQ(Columna(123, "tran_textoel").toString(), "S");
        // On a change, tran_ep becomes 60 spaces.
        EXPECT_EQ(Columna(123, "tran_ep").toString(),
                  c.resultado == 1 ? std::string(60, ' ') : "S");
        // PRC3 differs from 1 exactly when the article changed.
        EXPECT_EQ(Columna(123, "PRC3").toDouble() != 1, c.resultado == 1);
        // An existing article is never duplicated, whatever the case.
        EXPECT_EQ(Contar("articulo"), 1);
        EXPECT_EQ(Lista().back().ends_with(c.resultado == 1 ? "    MODIFICACION"
                                                            : "    SIN MODIFICACION"),
                  true)
            << Lista().back();
    }
}

TEST_F(Procesar, ExistingArticleTextsWithTheConverterPresent) {
    RegistroArticulo& r = RegistroBase();
    Dar(r.MOS, 14);
    ASSERT_EQ(Procesar1(), 1);
    varPublics().ConversorPresente = true;
    r = RegistroBase();
    Dar(r.MOS, 14);
    Dar(r.TXT[1], std::string("^ROJA"));
    Dar(r.TXT[2], std::string("|X"));
    Dar(r.TXT[3], std::string("   "));
    Dar(r.TXT[10], std::string("ONCE"));
    Dar(r.TRM1, 1000);  // ranges are not touched with the converter present
    ASSERT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(123, "des_plu2").toString(), "ROJA");
    EXPECT_EQ(Columna(123, "des_plu3").toString(), "|X ");
    EXPECT_EQ(Columna(123, "des_plu4").toString(), "");
    EXPECT_EQ(Columna(123, "des_plux").toString(), "");  // line 10 skipped on counter 14
    EXPECT_FALSE(Columna(123, "usatramos").toBool());
    EXPECT_EQ(Contar("tramos"), 0);
    // The record itself also loses the '^', not just the stored column.
    EXPECT_EQ(registroArticulo().TXT[1].valor, "ROJA");
}

// Code 123 is on the import's list but its row is withdrawn during the run. The next 123 must be
// added as a new row ("ALTA"), not written over the current row of the recordset.
TEST_F(Procesar, ListedCodeWithoutLiveRowIsInsertedNotWrittenOverAnother) {
    RegistroBase();
    ASSERT_EQ(Procesar1(), 1);
    Dar(RegistroBase().COD, 456);
    ASSERT_EQ(Procesar1(), 1);
    // Another program withdraws 123 in the middle of the import.
    db->execute("update articulo set borrado=true where codigo=123");
    // Moves the shared recordset off article 123, so writing in place would hit another article.
    articulos->moveLast();
    RegistroArticulo& r = RegistroBase();
    Dar(r.PRC, 999.0);
    EXPECT_EQ(Procesar1(), 1);
    EXPECT_EQ(Lista().back(), "Cód : 000123    Plu : 0045    ALTA");
    EXPECT_EQ(Contar("articulo where codigo=123"), 2);
    // PRC is in hundredths: 999 gives 9.99 on the new row, while article 456 keeps its 1.25.
    EXPECT_EQ(Columna(123, "Euros").toDouble(), 9.99);
    EXPECT_EQ(Columna(456, "Euros").toDouble(), 1.25);
}

// A row added from outside and a marker placed during an import are only noticed once the next
// import starts.
TEST_F(Procesar, ListsAndMarkersAreReadAgainWhenTheDriverClearsTheFlag) {
    RegistroBase();
    ASSERT_EQ(Procesar1(), 1);
    // A row written by someone else, then an existing article seen before the next import.
    auto otro = Abrir("select * from articulo");
    otro->addNew();
    otro->set("codigo", 777);
    otro->set("borrado", false);
    otro->set("Euros", 1.25);
    otro->set("precio", 1);
    otro->set("codi_ident", 2);
    otro->update();
    Marcador("tiendamt.txt");
    RegistroBase();
    EXPECT_EQ(Procesar1(), 4);  // marker not looked at until the next import

    NuevaImportacion();
    // Reopened so that the recordset contains the row added through `otro`.
    articulos = db->openRecordset("select * from articulo");
    RegistroBase();
    EXPECT_EQ(Procesar1(), 1);  // tiendamt.txt now seen
    Dar(RegistroBase().COD, 777);
    // Article 777 is now treated as existing and modified in place, so it stays a single row.
    EXPECT_EQ(Procesar1(), 1);
    EXPECT_EQ(Contar("articulo where codigo=777"), 1);
    EXPECT_TRUE(Lista().back().ends_with("    MODIFICACION"));
}

}  // namespace
}  // namespace ingesta::test
