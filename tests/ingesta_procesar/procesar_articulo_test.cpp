// Result codes, the new article and the barcode rule.

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "fixture.h"
#include "support/codepage.h"
#include "support/dates.h"

namespace ingesta::test {
namespace {

// Tests ProcesarArticulo on single records through Procesar1. It checks the result code of each
// acceptance or refusal with its article, rechazos, log and list rows, then each column a new
// article writes and the defaults and settings that change them. Last comes the barcode rule,
// which pads a code into art_cb and art_cbtipo or art_cb8, or adds a check digit, and which
// decides whether a barcode read again counts as a change. Table cases rebuild the fixture before
// each row, so no setting or row carries over.
TEST_F(Procesar, EachResultCodeWithItsRowsAndListOutcome) {
    struct Caso {
        const char* nombre;
        std::function<void(VarPublics&, RegistroArticulo&, Procesar&)> preparar;
        std::int16_t resultado;
        bool insertado;
        // nullptr: no rejection row; "": a row without comment.
        const char* comentario;
    };
    // Cases without their own comments: with SUPECO, PLUs 999, 2500 and 10000 are refused with 14,
    // even ahead of code 0, while 1000 and 3000 are inserted. activarC9COD refuses PLU 7000 with
    // 14 and counter 2 with 15, but inserts counter 1 with PLU 6999. MER or NPR of 100 gives 22.
    // gestmag with no section rows gives 14.
    const Caso casos[] = {
        {"new article", [](auto&, auto&, auto&) {}, 1, true, nullptr},
        {"code 0", [](auto&, auto& r, auto&) { Dar(r.COD, 0); }, 4, false, nullptr},
        {"zero price",
         [](auto& v, auto& r, auto&) {
             // RechazarPrecioCero with price 0 gives 50 and a rejection row with no comment.
             v.RechazarPrecioCero = true;
             Dar(r.PRC, 0.0);
         },
         50, false, ""},
        {"zero price before code 0",
         [](auto& v, auto& r, auto&) {
             // The zero price is checked before code 0: the result is 50, not 4.
             v.RechazarPrecioCero = true;
             Dar(r.PRC, 0.0);
             Dar(r.COD, 0);
         },
         50, false, ""},
        {"zero price from baletl.dat in any case",
         [](auto& v, auto& r, auto&) {
             v.RechazarPrecioCero = true;
             // With Fichero BALETL.DAT, the zero price is accepted and the article inserted.
             v.Fichero = "BALETL.DAT";
             Dar(r.PRC, 0.0);
         },
         1, true, nullptr},
        {"zero price with ahorramas",
         [](auto& v, auto& r, auto&) {
             v.RechazarPrecioCero = true;
             // ahorramas also lets the zero price through to an insert.
             estadoArticulos().ahorramas = true;
             Dar(r.PRC, 0.0);
         },
         1, true, nullptr},
        {"ahorramas does not insert from baletl.dat",
         [](auto& v, auto&, auto&) {
             // ahorramas with baletl.dat inserts nothing, gives 4 and is listed SIN MODIFICACION.
             estadoArticulos().ahorramas = true;
             v.Fichero = "baletl.dat";
         },
         4, false, nullptr},
        {"SUPECO PLU 999", [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 999); }, 14,
         false, "Falta código de Artículo"},
        {"SUPECO PLU 2500", [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 2500); }, 14,
         false, "Falta código de Artículo"},
        {"SUPECO PLU 10000", [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 10000); },
         14, false, "Falta código de Artículo"},
        {"SUPECO PLU 1000", [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 1000); }, 1,
         true, nullptr},
        {"SUPECO PLU 3000", [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 3000); }, 1,
         true, nullptr},
        {"SUPECO before code 0",
         [](auto& v, auto& r, auto&) { v.SUPECO = true, Dar(r.PLU, 999), Dar(r.COD, 0); }, 14,
         false, "Falta código de Artículo"},
        {"activarC9COD PLU 7000",
         [](auto& v, auto& r, auto&) { v.activarC9COD = 1, Dar(r.PLU, 7000); }, 14, false,
         "Falta código de Artículo"},
        {"activarC9COD counter 2", [](auto& v, auto&, auto&) { v.activarC9COD = 1; }, 15, false,
         "Falta número de Mostrador"},
        {"activarC9COD counter 1 PLU 6999",
         [](auto& v, auto& r, auto&) { v.activarC9COD = 1, Dar(r.MOS, 1), Dar(r.PLU, 6999); }, 1,
         true, nullptr},
        {"waste 100", [](auto&, auto& r, auto&) { Dar(r.MER, 100); }, 22, false,
         "Datos Incorrectos"},
        {"pack 100", [](auto&, auto& r, auto&) { Dar(r.NPR, 100); }, 22, false,
         "Datos Incorrectos"},
        {"gestmag.imp without sections", [](auto& v, auto&, auto&) { v.gestmag = true; }, 14, false,
         "Falta código de Artículo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        VarPublics& vp = varPublics();
        // ActivarLog is on in every case, so the zero count of log rows shows that none of these
        // results writes one.
        vp.ActivarLog = true;
        c.preparar(vp, RegistroBase(), *this);
        EXPECT_EQ(Procesar1(), c.resultado);
        EXPECT_EQ(Contar("articulo"), c.insertado ? 1 : 0);
        auto rechazos = Abrir("select * from rechazos");
        EXPECT_EQ(rechazos->recordCount(), c.comentario ? 1 : 0);
        if (c.comentario && !rechazos->eof()) {
            EXPECT_EQ(rechazos->get("comentario").toString(), c.comentario);
        }
        EXPECT_EQ(Contar("log"), 0);
        // The list outcome follows the result: 1 is ALTA, 4 is SIN MODIFICACION, and any other
        // code is RECHAZO. Exactly one list line is written per record.
        const char* desenlace = c.resultado == 1   ? "    ALTA"
                                : c.resultado == 4 ? "    SIN MODIFICACION"
                                                   : "    RECHAZO";
        ASSERT_EQ(Lista().size(), 1u);
        EXPECT_TRUE(Lista()[0].ends_with(desenlace)) << Lista()[0];
    }
}

TEST_F(Procesar, RejectionRowCarriesTheRecord) {
    varPublics().ActivarLog = true;
    varPublics().RechazarPrecioCero = true;
    RegistroArticulo& r = RegistroBase();
    Dar(r.PRC, 0.0);
    Dar(r.SUB, 4);
    Dar(r.CAD, 6);
    Dar(r.TAR, 15);
    // Refused for its zero price, the rejection row still carries the record's fields.
    ASSERT_EQ(Procesar1(), 50);
    auto rs = Abrir("select * from rechazos");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->get("codi_ident").toLong(), 2);
    EXPECT_EQ(rs->get("codi_sub").toLong(), 4);
    EXPECT_EQ(rs->get("codigo").toLong(), 123);
    EXPECT_EQ(rs->get("plu").toLong(), 45);
    EXPECT_EQ(rs->get("precio").toDouble(), 0);
    // tipo_ven reads true for the weighed WGH "W" of the base record.
    EXPECT_TRUE(rs->get("tipo_ven").toBool());
    EXPECT_EQ(rs->get("codi_Fam").toLong(), 7);
    EXPECT_EQ(rs->get("Caducidad").toLong(), 6);
    EXPECT_EQ(rs->get("tara").toLong(), 15);
    EXPECT_EQ(rs->get("des_plu1").toString(), "MANZANA");
    EXPECT_TRUE(rs->get("comentario").isNull());
}

TEST_F(Procesar, NewArticleWritesEveryColumnAndIsFoundAsExistingLater) {
    RegistroArticulo& r = RegistroBase();
    Dar(r.SUB, 3);
    Dar(r.CAD, 5);
    Dar(r.PRE, 9);
    Dar(r.TAR, 12);
    Dar(r.ETQ, 2);
    Dar(r.GPC, 1);
    Dar(r.IVA, 2);
    Dar(r.MER, 10);
    Dar(r.NPR, 3);
    Dar(r.PRC100, true);
    Dar(r.IMAGE, std::string("  manzana.png  "));
    Dar(r.TXT[1], std::string("ROJA"));
    Dar(r.TXT[20], std::string("ULTIMA"));
    Dar(r.TLT[0], 3);
    Dar(r.TLT[9], 4);
    Dar(r.TARIF[1], 150.0);
    Dar(r.TARIF[10], 99.0);
    // poid and lmix have no given flag and are set directly.
    r.poid = 7;
    r.lmix = true;
    // This stamp, taken before processing, bounds PRC3 from below.
    const auto antes = support::stampYyMmDdHhMm(support::DateTime::now());

    ASSERT_EQ(Procesar1(), 1);

    auto rs = Abrir("select * from articulo");
    ASSERT_EQ(rs->recordCount(), 1);
    // Conversions shown here: 125 hundredths is stored as Euros 1.25, tara also goes to
    // tara_envasado, MER to fcb and NPR to ning, and the image name is trimmed. TLT[0] goes to
    // tip_let1 and TLT[9] to tip_let0, and TARIF[1] 150 becomes tar1 1.5. The values not given,
    // tar2 and art_cb, stay Null, while tran_textoel gets "*".
    const std::pair<const char*, dbaccess::Value> esperadas[] = {
        {"codigo", 123},
        {"plu", 45},
        {"codi_ident", 2},
        {"secc_maqui", 2},
        {"codi_sub", 3},
        {"codi_Fam", 7},
        {"precio", 1},
        {"Euros", 1.25},
        {"Caducidad", 5},
        {"tara", 12},
        {"tara_envasado", 12},
        {"Pref", 9},
        {"etq", 2},
        {"grupo_conserv", 1},
        {"fcb", 10},
        {"ning", 3},
        {"tipo_iva", 2},
        {"prc100g", true},
        {"onkey", true},
        {"codi_pes", "W"},
        {"imagen", "manzana.png"},
        {"posicion", 0},
        {"usatramos", false},
        {"lmix", true},
        {"poid", 7},
        {"tip_letx", 0},
        {"tip_let1", 3},
        {"tip_let0", 4},
        {"tip_let2", 0},
        {"des_plu1", "MANZANA"},
        {"des_plu2", "ROJA"},
        {"des_plu3", ""},
        {"des_plu20", "ULTIMA"},
        {"tar1", 1.5},
        {"tar10", 0.99},
        {"tar2", nullptr},
        {"tran_textoel", "*"},
        {"tran_ep", nullptr},
        {"borrado", false},
        {"art_cb", nullptr},
    };
    for (const auto& [columna, valor] : esperadas)
        EXPECT_EQ(rs->get(columna), valor) << columna;
    // Each transmission mark is empty on a new row, yet tran_en is not Null.
    for (const auto& marca : kMarcasEnvio)
        EXPECT_EQ(rs->get(marca).toString(), "") << marca;
    EXPECT_FALSE(rs->get("tran_en").isNull());
    const double prc3 = rs->get("PRC3").toDouble();
    // PRC3 is compared as a number with the stamp taken before the insert: equal, or one more if
    // the minute turned.
    EXPECT_GE(prc3, std::stod(antes));
    EXPECT_LE(prc3, std::stod(antes) + 1);  // same minute, or the next

    EXPECT_EQ(Lista().back(), "Cód : 000123    Plu : 0045    ALTA");
    RegistroBase();
    // The same record again finds 123 stored with nothing different, giving 4 and no second row.
    EXPECT_EQ(Procesar1(), 4);
    EXPECT_EQ(Contar("articulo"), 1);
    EXPECT_EQ(Lista().back(), "Cód : 000123    Plu : 0045    SIN MODIFICACION");
}

TEST_F(Procesar, NewArticleDefaultsAndFlags) {
    struct Caso {
        const char* nombre;
        std::function<void(VarPublics&, RegistroArticulo&)> preparar;
        const char* columna;
        dbaccess::Value valor;
    };
    // Resetting FAM drops the given family, so the row takes 1. Counter 0 also becomes 1. WGH U
    // stays U while P and 0 store W, famplu copies PLU 45 into posicion, and a long text leaves
    // des_plu1 Null.
    const Caso casos[] = {
        {"family not given is 1", [](auto&, auto& r) { r.FAM = {}; }, "codi_Fam", 1},
        {"counter 0 is 1", [](auto&, auto& r) { Dar(r.MOS, 0); }, "codi_ident", 1},
        {"WGH U not weighed", [](auto&, auto& r) { Dar(r.WGH, std::string("U")); }, "codi_pes",
         "U"},
        {"WGH P weighed", [](auto&, auto& r) { Dar(r.WGH, std::string("P")); }, "codi_pes", "W"},
        {"WGH 0 weighed", [](auto&, auto& r) { Dar(r.WGH, std::string("0")); }, "codi_pes", "W"},
        {"key off", [](auto&, auto& r) { Dar(r.ONKEY, 0); }, "onkey", false},
        {"famplu.pos position", [](auto& v, auto&) { v.famplu = true; }, "posicion", 45},
        {"cattle family label",
         [](auto& v, auto&) {
             // FamVacuno matches the base family 7, so EtiquetaEspecial 31 replaces the label.
             v.FamVacuno = "7";
             v.EtiquetaEspecial = "31";
         },
         "etq", 31},
        {"other family keeps its label",
         [](auto& v, auto& r) {
             // Family 8 does not match family 7, so the given label 2 stays.
             v.FamVacuno = "8";
             v.EtiquetaEspecial = "31";
             Dar(r.ETQ, 2);
         },
         "etq", 2},
        {"converter: counter 14 takes ten lines",
         [](auto& v, auto& r) {
             // With the converter, counter 14 leaves des_plux Null even though TXT[10] is given,
             // while counter 13 stores "ONCE".
             v.ConversorPresente = true;
             Dar(r.MOS, 14);
             Dar(r.TXT[10], std::string("ONCE"));
         },
         "des_plux", nullptr},
        {"converter: counter 13 takes every line",
         [](auto& v, auto& r) {
             v.ConversorPresente = true;
             Dar(r.MOS, 13);
             Dar(r.TXT[10], std::string("ONCE"));
         },
         "des_plux", "ONCE"},
        {"a long text keeps the lines out",
         [](auto&, auto& r) { Dar(r.TLarge, std::string("LARGO")); }, "des_plu1", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        RegistroArticulo& r = RegistroBase();
        c.preparar(varPublics(), r);
        ASSERT_EQ(Procesar1(), 1);
        auto rs = Abrir("select * from articulo");
        // Only the one column each case changes is checked.
        EXPECT_EQ(rs->get(c.columna), c.valor);
    }
}

TEST_F(Procesar, PlrmMarkerWeighsOnlyOne) {
    // With plrm.txt, the base "W" stores U while "1" stores W.
    Marcador("plrm.txt");
    RegistroArticulo& r = RegistroBase();
    ASSERT_EQ(Procesar1(), 1);  // "W" is not weighed with plrm.txt
    EXPECT_EQ(Columna(123, "codi_pes").toString(), "U");
    r = RegistroBase();
    Dar(r.COD, 124);
    Dar(r.WGH, std::string("1"));
    ASSERT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(124, "codi_pes").toString(), "W");
}

TEST_F(Procesar, GestmagTakesTheFirstMachineSection) {
    varPublics().gestmag = true;
    // Section 1 is on machine section 8 and section 2 on machine section 3. The article takes 3
    // for codi_ident and secc_maqui, not the record's counter 2, and MOS in the record is
    // rewritten to 3.
    AnadirSeccion(1, 8);
    AnadirSeccion(2, 3);
    RegistroBase();
    ASSERT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(123, "codi_ident").toLong(), 3);
    EXPECT_EQ(Columna(123, "secc_maqui").toLong(), 3);
    EXPECT_EQ(registroArticulo().MOS.valor, 3);
}

TEST_F(Procesar, BarcodeRule) {
    struct Caso {
        const char* cba;
        dbaccess::Value art_cb, art_cbtipo, art_cb8;
    };
    // A 12-digit code gains a check digit and a 13-digit one is trimmed; 9 digits are left-padded
    // to 13. These go to art_cb with type 2. Codes of 4 to 8 digits go zero-padded to 8 in art_cb8
    // with type 1. Codes of 3 or 14 digits, or empty, write no barcode column.
    const Caso casos[] = {
        {"400638133393", "4006381333931", 2, ""},      // check digit appended
        {"  4006381333931 ", "4006381333931", 2, ""},  // trimmed
        {"123456789", "0000123456789", 2, ""},
        {"12345678", "", 1, "12345678"},
        {"1234567", "", 1, "01234567"},
        {"1234", "", 1, "00001234"},
        {"123", nullptr, nullptr, nullptr},
        {"12345678901234", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cba);
        TearDown();
        SetUp();
        // Each code is processed as a new article 123.
        Dar(RegistroBase().CBA, std::string(c.cba));
        ASSERT_EQ(Procesar1(), 1);
        EXPECT_EQ(Columna(123, "art_cb"), c.art_cb);
        EXPECT_EQ(Columna(123, "art_cbtipo"), c.art_cbtipo);
        EXPECT_EQ(Columna(123, "art_cb8"), c.art_cb8);
    }
}

// A 12-character code with a letter can get no check digit: the record is imported without
// barcode columns (a stored barcode stays as it is) and the log names the article and the code.
TEST_F(Procesar, TwelveCharacterBarcodeWithALetterWritesNoBarcodeColumns) {
    Dar(RegistroBase().CBA, std::string("40063813339A"));
    ASSERT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(123, "Euros").toDouble(), 1.25);
    EXPECT_TRUE(Columna(123, "art_cb").isNull());
    EXPECT_TRUE(Columna(123, "art_cbtipo").isNull());
    EXPECT_TRUE(Columna(123, "art_cb8").isNull());

    // A valid 12-digit code stores 4006381333931 first. The next code has a letter, so that value
    // stays, and with nothing else differing the result is 4.
    Dar(RegistroBase().CBA, std::string("400638133393"));
    Procesar1();
    ASSERT_EQ(Columna(123, "art_cb").toString(), "4006381333931");
    Dar(RegistroBase().CBA, std::string(" 4006381X3393"));
    EXPECT_EQ(Procesar1(), 4);  // nothing else differs: no change
    EXPECT_EQ(Columna(123, "art_cb").toString(), "4006381333931");
    EXPECT_EQ(Columna(123, "art_cbtipo").toLong(), 2);

    std::ifstream in(ntq / "logtessel.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The whole file is decoded at once so that the accented message can be matched complete with
    // its CRLF.
    const std::string log = support::CodePage::installation().decode(bytes.str());
    for (const char* cba : {"40063813339A", "4006381X3393"}) {
        EXPECT_NE(log.find(std::string("-->Código de barras '") + cba +
                           "' del artículo 123 sin dígito de control: no se graba\r\n"),
                  std::string::npos)
            << log;
    }
}

TEST_F(Procesar, UnchangedBarcodeOfAnExistingArticleIsNoChange) {
    Dar(RegistroBase().CBA, std::string("400638133393"));
    ASSERT_EQ(Procesar1(), 1);
    Dar(RegistroBase().CBA, std::string("400638133393"));
    // The same 12-digit code read again compares equal to the stored completed code: 4. A
    // different 13-digit code is a change and replaces art_cb.
    EXPECT_EQ(Procesar1(), 4);
    Dar(RegistroBase().CBA, std::string("4006381333948"));
    EXPECT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(123, "art_cb").toString(), "4006381333948");
}

// The stored code carries the zeros of the rule; the same code read again is no change, and a
// code that differs only by those zeros' place is one.
TEST_F(Procesar, PaddedBarcodesReadAgainAreNoChange) {
    struct Caso {
        const char* primero;
        const char* segundo;
        std::int16_t resultado;
    };
    // Each code read twice is no change, even 3 digits that store nothing. 1234568 pads to a
    // different 01234567-style value, and moving between 8 and 9 digits switches between art_cb8
    // and art_cb, so both are changes.
    const Caso casos[] = {
        {"1234", "1234", 4},
        {"1234567", "1234567", 4},
        {"12345678", "12345678", 4},
        {"123456789", "123456789", 4},
        {"12345678901", "12345678901", 4},
        {"123", "123", 4},
        {"1234567", "1234568", 1},
        {"1234567", "123456789", 1},
        {"123456789", "12345678", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primero) + " then " + c.segundo);
        TearDown();
        SetUp();
        Dar(RegistroBase().CBA, std::string(c.primero));
        // The first code is inserted, and the second is compared against what was stored.
        ASSERT_EQ(Procesar1(), 1);
        Dar(RegistroBase().CBA, std::string(c.segundo));
        EXPECT_EQ(Procesar1(), c.resultado);
    }
}

}  // namespace
}  // namespace ingesta::test
