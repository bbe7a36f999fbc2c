// The list line, the `log` and `rechazos` rows, the system log, and records whose values the
// database refuses.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "dbaccess/error.h"
#include "fixture.h"
#include "support/runtime_error.h"

namespace ingesta::test {
namespace {

// Tests what ProcesarArticulo writes besides the article row: the import list line, the log table
// row on a price change, the trace lines in the system log, and the state left when the database
// or a setting refuses a record. LeerLog returns the raw bytes of PathNTQ/logtessel.txt, read in
// binary so the CRLF line ends stay and searches can include them. Cases that vary a setting
// rebuild the fixture with TearDown and SetUp before each run.
std::string LeerLog(const std::filesystem::path& ntq) {
    std::ifstream in(ntq / "logtessel.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Procesar, PriceChangeGivesALogRowOnlyWithActivarLog) {
    // The same change runs without and then with ActivarLog, and only the number of log rows
    // differs.
    for (const bool activarLog : {false, true}) {
        SCOPED_TRACE(activarLog);
        TearDown();
        SetUp();
        ArticuloEnviado();
        auto a = Abrir("select * from articulo where codigo=123");
        a->edit();
        // With the stored PLU emptied, the log row shows 0, while the list line still shows the
        // record's 45.
        a->set("plu", nullptr);  // the log row takes the stored PLU, a missing one as 0
        a->update();
        varPublics().ActivarLog = activarLog;
        NuevaImportacion();
        RegistroArticulo& r = RegistroBase();
        Dar(r.PRC, 130.0);
        Dar(r.TXT[0], std::string(" PERA "));
        Dar(r.TAR, 11);
        // Price 130 differs from the stored 125, so this is a change listed as MODIFICACION.
        ASSERT_EQ(Procesar1(), 1);
        EXPECT_EQ(Lista().back(), "Cód : 000123    Plu : 0045    MODIFICACION");
        EXPECT_EQ(Columna(123, "plu").toLong(), 0);
        auto log = Abrir("select * from log");
        ASSERT_EQ(log->recordCount(), activarLog ? 1 : 0);
        if (!activarLog) continue;
        // The price appears as 0013000, the counter as 002 and the text trimmed to PERA. The
        // leading digit groups vary with the date.
        EXPECT_TRUE(std::regex_match(log->get("Texto").toString(),
                                     std::regex(R"(LOG \d{6},0,\d{4},0,000123,000,002,0013000,)"
                                                R"(PERA,02)")))
            << log->get("Texto").toString();
        EXPECT_EQ(log->get("codigo").toLong(), 123);
        EXPECT_EQ(log->get("plu").toLong(), 0);
        // The precio column is in units: 130 hundredths is 1.3.
        EXPECT_EQ(log->get("precio").toDouble(), 1.3);
        EXPECT_EQ(log->get("codi_ident").toLong(), 2);
        EXPECT_EQ(log->get("codi_Fam").toLong(), 7);
        EXPECT_EQ(log->get("tara").toLong(), 11);
        EXPECT_EQ(log->get("des_plu1").toString(), " PERA ");
        EXPECT_EQ(log->get("tipo_ven").toString(), "W");
        EXPECT_EQ(log->get("comentario").toString(), "Cambio Precio");
        const auto fecha = log->get("fecha").toDate();
        // The log date carries no time of day.
        EXPECT_EQ(fecha.hour + fecha.minute + fecha.second, 0);

        // A new article and a change without a new price write no log row.
        Dar(RegistroBase().COD, 124);
        ASSERT_EQ(Procesar1(), 1);
        Dar(RegistroBase().CAD, 3);
        Dar(registroArticulo().PRC, 130.0);
        ASSERT_EQ(Procesar1(), 1);
        EXPECT_EQ(Contar("log"), 1);
    }
}

TEST_F(Procesar, BackgroundModeWritesNoListLine) {
    // The record is still processed, but nothing is added to the list.
    varPublics().ModoBackground = true;
    RegistroBase();
    ASSERT_EQ(Procesar1(), 1);
    EXPECT_TRUE(Lista().empty());
}

TEST_F(Procesar, TraceLinesGoToTheSystemLogInOrder) {
    // A seven-digit barcode, which the trace shows padded to 01234567.
    Dar(RegistroBase().CBA, std::string("1234567"));
    ASSERT_EQ(Procesar1(), 1);
    ArticuloEnviado();  // 123 exists: this is its second record
    const std::string log = LeerLog(ntq);
    // Only the ASCII part of the lines with accents: the file is in the installation code page.
    const char* enOrden[] = {"-->precio convertido:1.25\r\n",
                             "digo:123 Precio:125\r\n",
                             "-->CB:1234567 Len:7\r\n",
                             "-->01234567\r\n",
                             "-->precio convertido:1.25\r\n",
                             "n M.0\r\n",
                             "n M.4\r\n",
                             "n M.B-3\r\n",
                             "n M.B-8\r\n"};
    // Each line must appear at or after the previous match. desde stays on the match, so the lines
    // are checked in order.
    size_t desde = 0;
    for (const char* linea : enOrden) {
        const size_t en = log.find(linea, desde);
        ASSERT_NE(en, std::string::npos) << linea << " after " << desde << " in\n" << log;
        desde = en;
    }
}

TEST_F(Procesar, RefusedValueOfANewArticleLeavesNoRowAndTheImportGoesOn) {
    RegistroArticulo& r = RegistroBase();
    // A 300-character image name, which the database refuses with kFieldTooSmall naming imagen.
    Dar(r.IMAGE, std::string(300, 'x'));
    try {
        Procesar1();
        FAIL() << "no error";
    } catch (const dbaccess::DbError& e) {
        EXPECT_EQ(e.number(), dbaccess::kFieldTooSmall);
        EXPECT_NE(e.description().find("imagen"), std::string::npos) << e.description();
    }
    // The driver recordset has left edit mode and no row stayed, so the same code can be inserted
    // afterwards.
    EXPECT_EQ(articulos->editMode(), dbaccess::EditMode::None);
    EXPECT_EQ(Contar("articulo"), 0);
    // The same code again is still a new article.
    RegistroBase();
    EXPECT_EQ(Procesar1(), 1);
    EXPECT_EQ(Contar("articulo"), 1);
}

TEST_F(Procesar, RefusedValueOfAnExistingArticleLeavesItsRowAsItWas) {
    ArticuloEnviado();
    RegistroArticulo& r = RegistroBase();
    Dar(r.PRC, 130.0);
    // A 256-character text line is refused, and the stored price 1.25 and mark "S" are left as
    // they were.
    Dar(r.TXT[1], std::string(256, 'y'));
    EXPECT_THROW(Procesar1(), dbaccess::DbError);
    EXPECT_EQ(articulos->editMode(), dbaccess::EditMode::None);
    EXPECT_EQ(Columna(123, "Euros").toDouble(), 1.25);
    EXPECT_EQ(Columna(123, "tran_el").toString(), "S");
    // RegistroBase clears the record, so the long text is gone and the price change alone is
    // applied.
    r = RegistroBase();
    Dar(r.PRC, 130.0);
    EXPECT_EQ(Procesar1(), 1);
    EXPECT_EQ(Columna(123, "Euros").toDouble(), 1.3);
}

TEST_F(Procesar, OtherRefusedRecords) {
    struct Caso {
        const char* nombre;
        std::function<void(VarPublics&, RegistroArticulo&)> preparar;
        int numero;
        const char* menciona;
    };
    const Caso casos[] = {
        {"family flag of a counter above 99",
         [](auto& v, auto& r) { v.numtiqueunico = true, Dar(r.MOS, 150); }, dbaccess::kItemNotFound,
         "dpt150"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        c.preparar(varPublics(), RegistroBase());
        try {
            Procesar1();
            ADD_FAILURE() << "no error";
        } catch (const support::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.numero);
            EXPECT_NE(e.description().find(c.menciona), std::string::npos) << e.description();
        }
        // Each refused record leaves the driver recordset out of edit mode.
        EXPECT_EQ(articulos->editMode(), dbaccess::EditMode::None);
    }
}

}  // namespace
}  // namespace ingesta::test
