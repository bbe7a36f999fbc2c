// Withdrawals of one article and of every article.

#include <functional>
#include <string>

#include "dbaccess/error.h"
#include "fixture.h"
#include "ingesta/importararticulos/bajas.h"

namespace ingesta::test {
namespace {

// Machine section 5 holds sections 2 (sent as "GA"), 3 ("SC10") and 4 (multiple 0); section 6
// belongs to machine section 6. Article 123, PLU 45, counter 2, the last one of machine
// section 5 to send, has three keys; every mark reads "S".
class Bajas : public Procesar {
  protected:
    // Tests BajaArticulo, which withdraws one article, and BajaTotal, which withdraws them all.
    // SetUp adds four sections and article 123 with three keys. Each case shapes the current
    // record through Registro and the other helpers, runs the withdrawal, and then reads back the
    // article, section and key rows and the import list. Cases that loop call TearDown and then
    // SetUp, which rebuilds the temporary database and these rows, so no case sees the rows of the
    // one before.
    void SetUp() override {
        // Procesar::SetUp has to run first, because it creates the database that these inserts
        // write to.
        Procesar::SetUp();
        Seccion(2, 5, 1, "GA");
        Seccion(3, 5, 1, "SC10");
        // Multiple 0 keeps section 4 out of the release, even though it belongs to the same
        // machine section as sections 2 and 3.
        Seccion(4, 5, 0, "GA");
        // Section 6 sits on another machine section, so it shows that a release stays within the
        // machine section of the withdrawn article.
        Seccion(6, 6, 1, "GA");
        // balenv true makes 123 the one article of machine section 5 still to send. The case that
        // adds article 200 with balenv true keeps the sections held.
        Articulo(123, 45, 2, 5, true);
        // Three keys of 123, each with both marks "S". The first case expects all three withdrawn
        // with both marks emptied.
        for (int tecla = 1; tecla <= 3; ++tecla) {
            Insertar("teclas", {{"codi_tec", tecla},
                                {"codigo", 123},
                                {"tran_tec", "S"},
                                {"tran_tecSC10", "S"},
                                {"borrado", false}});
        }
    }

  public:
    // The cases below prepare through these.
    using Procesar::Insertar;
    using Procesar::Marcador;

    // The `envio` value goes to enviardatos, which the first case shows picks the mark emptied on
    // release: "GA" section 2 loses tran_secSC10, while "SC10" section 3 loses tran_sec.
    void Seccion(int ident, int maquina, int multiple, const char* envio) {
        Insertar("seccion", {{"codi_ident", ident},
                             {"secc_maqui", maquina},
                             {"borrado", false},
                             {"multiple", multiple},
                             {"enviardatos", envio},
                             {"tran_sec", "S"},
                             {"tran_secSC10", "S"}});
    }

    void Articulo(int codigo, int plu, int ident, int maquina, bool balenv) {
        Insertar("articulo", {{"codigo", codigo},
                              {"plu", plu},
                              {"codi_ident", ident},
                              {"secc_maqui", maquina},
                              {"borrado", false},
                              {"balenv", balenv},
                              {"tran_plu", "S"},
                              {"tran_ep", "S"},
                              {"tran_pluSC10", "S"}});
    }

    // Gives only code, PLU and counter, each with its given flag. The record is cleared first, so
    // nothing from an earlier call stays in it.
    RegistroArticulo& Registro(int cod, int plu, int mos) {
        LimpiarRegistro();
        RegistroArticulo& r = registroArticulo();
        Dar(r.COD, cod);
        Dar(r.PLU, plu);
        Dar(r.MOS, mos);
        return r;
    }

    // Valor does not filter on borrado, so this reads the flag of the row with that code whether
    // or not it is withdrawn.
    bool Retirado(int codigo) {
        return Valor("select * from articulo where codigo=" + std::to_string(codigo), "borrado")
            .toBool();
    }
    // This overload reads one column of a section row as text; the other Seccion inserts a row.
    std::string Seccion(int ident, const char* columna) {
        return Valor("select * from seccion where codi_ident=" + std::to_string(ident), columna)
            .toString();
    }
};

// The last argument false asks for a lookup by code, as porPlu names it in the next test. The row
// is marked borrado, tran_plu and tran_pluSC10 are emptied, tran_ep is filled with 60 spaces, and
// one BAJA line is listed.
TEST_F(Bajas, LastArticleToSendReleasesItsMachineSectionAndItsKeys) {
    Registro(123, 45, 2);
    BajaArticulo(false, *db, false, false, false);

    EXPECT_TRUE(Retirado(123));
    EXPECT_EQ(Valor("select * from articulo where codigo=123", "tran_plu"), dbaccess::Value(""));
    EXPECT_EQ(Valor("select * from articulo where codigo=123", "tran_pluSC10"),
              dbaccess::Value(""));
    EXPECT_EQ(Valor("select * from articulo where codigo=123", "tran_ep"),
              dbaccess::Value(std::string(60, ' ')));
    EXPECT_EQ(Lista(), std::vector<std::string>{"Cód : 000123    Plu : 0045    BAJA"});

    // Sections of machine section 5 with multiple 1: -1, and the other kind's mark emptied.
    EXPECT_EQ(Seccion(2, "multiple"), "-1");
    EXPECT_EQ(Seccion(2, "tran_secSC10"), "");
    EXPECT_EQ(Seccion(2, "tran_sec"), "S");
    EXPECT_EQ(Seccion(3, "multiple"), "-1");
    EXPECT_EQ(Seccion(3, "tran_sec"), "");
    EXPECT_EQ(Seccion(3, "tran_secSC10"), "S");
    // Section 4 (multiple 0) and section 6 (another machine section) keep their multiple and both
    // marks.
    for (int ident : {4, 6}) {
        SCOPED_TRACE(ident);
        EXPECT_NE(Seccion(ident, "multiple"), "-1");
        EXPECT_EQ(Seccion(ident, "tran_sec"), "S");
        EXPECT_EQ(Seccion(ident, "tran_secSC10"), "S");
    }
    // The three keys from SetUp are all withdrawn, with both marks emptied.
    EXPECT_EQ(Contar("teclas where borrado=true and tran_tec='' and tran_tecSC10=''"), 3);
}

TEST_F(Bajas, WhatIsWithdrawnByRecordAndMarkers) {
    // One row per case: what it adds, whether BajaArticulo looks up by PLU, and the expected
    // withdrawal of 123, release of sections and keys, and COD left in the record.
    struct Caso {
        const char* nombre;
        std::function<void(Bajas&)> preparar;
        bool porPlu;
        bool retirado;
        bool seccionesLiberadas;
        std::int32_t codigoDespues;  // COD of the record afterwards
    };
    const Caso casos[] = {
        {"by code", [](Bajas& t) { t.Registro(123, 45, 2); }, false, true, true, 123},
        {"counter without a live section",
         [](Bajas& t) {
             // Section 9 exists but is deleted, so counter 9 has no live section and nothing is
             // withdrawn.
             t.Insertar("seccion", {{"codi_ident", 9}, {"secc_maqui", 5}, {"borrado", true}});
             t.Registro(123, 45, 9);
         },
         false, false, false, 123},
        {"article that does not exist", [](Bajas& t) { t.Registro(999, 45, 2); }, false, false,
         false, 999},
        {"another article of the machine section still to send",
         [](Bajas& t) {
             // A second article of machine section 5 still to send: 123 is withdrawn, but its
             // sections and keys stay.
             t.Articulo(200, 46, 3, 5, true);
             t.Registro(123, 45, 2);
         },
         false, true, false, 123},
        {"code 0 finds nothing by code", [](Bajas& t) { t.Registro(0, 45, 2); }, false, false,
         false, 0},
        {"code 0 with tiendamt.txt takes the code of the PLU",
         [](Bajas& t) {
             // With the tiendamt.txt marker, code 0 is resolved through PLU 45 and counter 2, and
             // COD becomes 123 afterwards.
             t.Marcador("tiendamt.txt");
             t.Registro(0, 45, 2);
         },
         false, true, true, 123},
        {"code 0 with tiendamt.txt and a PLU of another counter",
         [](Bajas& t) {
             // PLU 45 stored on counter 2, looked for on counter 3: nothing is found and COD stays
             // 0.
             t.Marcador("tiendamt.txt");
             t.Registro(0, 45, 3);
         },
         false, false, false, 0},
        // The keys are those of the row withdrawn, not those of code 0 (released keys).
        {"by PLU and counter",
         [](Bajas& t) {
             // Key 9 of code 0 has to survive. A count of 3 withdrawn keys shows that only the
             // keys of 123 went.
             t.Insertar("teclas", {{"codi_tec", 9}, {"codigo", 0}, {"borrado", false}});
             t.Registro(0, 45, 2);
         },
         true, true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the previous case's database and settings before SetUp builds a fresh copy.
        TearDown();
        SetUp();
        c.preparar(*this);
        BajaArticulo(false, *db, false, false, c.porPlu);
        EXPECT_EQ(Retirado(123), c.retirado);
        // There is one BAJA line exactly when 123 is withdrawn.
        EXPECT_EQ(Lista().size(), c.retirado ? 1u : 0u);
        EXPECT_EQ(Seccion(2, "multiple") == "-1", c.seccionesLiberadas);
        EXPECT_EQ(Contar("teclas where borrado=true"), c.seccionesLiberadas ? 3 : 0);
        EXPECT_EQ(registroArticulo().COD.valor, c.codigoDespues);
    }
}

// The article's own section is read after its row is written: without it the withdrawal stops
// there with a clear error, and the row stays withdrawn.
TEST_F(Bajas, ArticleWhoseSectionHasNoRowStopsAfterItsWithdrawal) {
    // Article 300 points to section 7, which has no row.
    Articulo(300, 47, 7, 7, false);
    Registro(300, 47, 2);
    try {
        BajaArticulo(false, *db, false, false, false);
        // Reached only if BajaArticulo returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const dbaccess::DbError& e) {
        EXPECT_EQ(e.number(), dbaccess::kNoCurrentRecord);
        EXPECT_NE(e.description().find("300"), std::string::npos) << e.description();
    }
    // The row was written before the failing section read, so it stays withdrawn. Section 2 still
    // has multiple "1".
    EXPECT_TRUE(Retirado(300));
    EXPECT_EQ(Seccion(2, "multiple"), "1");
}

TEST_F(Bajas, TotalWithdrawalDeletesEveryArticleAndKeyAndListsEachArticle) {
    Articulo(200, 46, 3, 5, true);
    // A withdrawn row with no PLU is still listed, with its PLU shown as 0000.
    Insertar("articulo", {{"codigo", 201}, {"borrado", true}});  // PLU Null
    BajaTotal(*db);
    EXPECT_EQ(Lista(), (std::vector<std::string>{"Cód : 000123    Plu : 0045    BAJA",
                                                 "Cód : 000200    Plu : 0046    BAJA",
                                                 "Cód : 000201    Plu : 0000    BAJA"}));
    // Every article and key row is deleted, while the four section rows from SetUp remain.
    EXPECT_EQ(Contar("articulo"), 0);
    EXPECT_EQ(Contar("teclas"), 0);
    EXPECT_EQ(Contar("seccion"), 4);

    // With no article left, the keys still go.
    Insertar("teclas", {{"codi_tec", 9}, {"codigo", 5}});
    // The key points to code 5, which has no article. The second pass deletes it and lists
    // nothing, so the list still has 3 lines.
    BajaTotal(*db);
    EXPECT_EQ(Contar("teclas"), 0);
    EXPECT_EQ(Lista().size(), 3u);
}

}  // namespace
}  // namespace ingesta::test
