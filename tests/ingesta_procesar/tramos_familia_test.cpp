// Price ranges, the PLU relocation of hiper, the family row and the long text.

#include <functional>
#include <string>

#include "fixture.h"

namespace ingesta::test {
namespace {

void DarTramos(RegistroArticulo& r, int trm1, double prc1, int trm2, double prc2) {
    Dar(r.TRM1, trm1);
    Dar(r.PRC1, prc1);
    Dar(r.TRM2, trm2);
    Dar(r.PRC2, prc2);
}

TEST_F(Procesar, NewArticleWithRangesGetsItsRangeRow) {
    DarTramos(RegistroBase(), 1000, 250, 2500, 200);
    ASSERT_EQ(Procesar1(), 1);
    // Giving ranges on a new article both sets usatramos and creates the range row.
    EXPECT_TRUE(Columna(123, "usatramos").toBool());
    auto t = Abrir("select * from tramos");
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->get("codigo").toLong(), 123);
    EXPECT_FALSE(t->get("borrado").toBool());
    EXPECT_EQ(t->get("tran_tramo").toString(), "");
    EXPECT_EQ(t->get("tramo1").toDouble(), 1.0);
    EXPECT_EQ(t->get("euros1").toDouble(), 2.5);
    EXPECT_EQ(t->get("precio1").toDouble(), 1.0);
    EXPECT_EQ(t->get("tramo2").toDouble(), 2.5);
    EXPECT_EQ(t->get("euros2").toDouble(), 2.0);
    EXPECT_EQ(t->get("precio2").toDouble(), 1.0);
}

// The four cases of an existing article, each starting from an article that was sent.
TEST_F(Procesar, ExistingArticleRangeCases) {
    struct Caso {
        const char* nombre;
        bool usaba;        // the sent article used ranges
        bool usaAhora;     // the record carries ranges
        long filasTramos;  // rows of `tramos` afterwards
        bool borrado;      // the article's range row afterwards
        bool usatramos;
        std::int16_t resultado;
    };
    const Caso casos[] = {
        {"starts using ranges, reusing a withdrawn row", false, true, 1, false, true, 1},
        {"keeps using ranges", true, true, 1, false, true, 1},
        {"stops using ranges", true, false, 1, true, false, 1},
        {"never used ranges", false, false, 1, true, false, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        RegistroArticulo& r = RegistroBase();
        if (c.usaba) DarTramos(r, 1000, 250, 0, 0);
        ASSERT_EQ(Procesar1(), 1);
        // When the article did not use ranges, a withdrawn row of article 999 is seeded. In case
        // one it is the row taken over for 123, so tramos still holds a single row.
        if (!c.usaba) {
            // A withdrawn range row of another article, there to be reused.
            auto t = Abrir("select * from tramos");
            t->addNew();
            t->set("codigo", 999);
            t->set("borrado", true);
            t->update();
        }
        auto a = Abrir("select * from articulo where codigo=123");
        // tran_plu "S" marks the article as sent. The check below expects result 1 to clear it and
        // result 4 to leave it.
        a->edit();
        a->set("tran_plu", "S");
        a->update();

        RegistroArticulo& r2 = RegistroBase();
        if (c.usaAhora) DarTramos(r2, 1000, 250, 0, 0);  // the same ranges still count
        // Result 4 comes only when neither the old nor the new state used ranges. Keeping the same
        // ranges still counts as a change and gives 1.
        EXPECT_EQ(Procesar1(), c.resultado);
        EXPECT_EQ(Contar("tramos"), c.filasTramos);
        EXPECT_EQ(Columna(123, "usatramos").toBool(), c.usatramos);
        // In the "stops using ranges" case the row stays, marked borrado, and keeps its old euros1
        // of 2.5.
        EXPECT_EQ(Columna(123, "tran_plu").toString(), c.resultado == 1 ? "" : "S");
        if (c.usaba || c.usaAhora) {
            auto t = Abrir("select * from tramos where codigo=123");
            ASSERT_FALSE(t->eof());
            EXPECT_EQ(t->get("borrado").toBool(), c.borrado);
            EXPECT_EQ(t->get("euros1").toDouble(), 2.5);
        }
    }
}

TEST_F(Procesar, HiperMovesTheArticleThatHoldsThePlu) {
    struct Caso {
        const char* nombre;
        int ocupadosHasta;  // PLUs 1..n of the section are taken
        std::int32_t pluMovido;
    };
    const Caso casos[] = {{"first free PLU", 2, 3}, {"every PLU taken", 9999, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        Marcador("hiper");
        AnadirSeccion(2, 5);
        auto rs = Abrir("select * from articulo");
        // Every send mark and tran_textoel is set to "S", so the test can see the move clear them.
        auto anadir = [&](std::int32_t codigo, std::int32_t plu) {
            rs->addNew();
            rs->set("codigo", codigo);
            rs->set("plu", plu);
            rs->set("secc_maqui", 5);
            rs->set("codi_ident", 2);
            rs->set("borrado", false);
            for (const auto& marca : kMarcasEnvio)
                rs->set(marca, "S");
            rs->set("tran_textoel", "S");
            rs->update();
        };
        anadir(900, 45);
        // PLU 45 is skipped because article 900 holds it. With ocupadosHasta 2, PLUs 1, 2 and 45
        // are taken, so 900 moves to 3. With 9999, no PLU is free and 900 gets 0.
        for (int plu = 1; plu <= c.ocupadosHasta; ++plu) {
            if (plu != 45) anadir(100000 + plu, plu);
        }
        RegistroBase();
        ASSERT_EQ(Procesar1(), 1);
        auto movido = Abrir("select * from articulo where codigo=900");
        EXPECT_EQ(movido->get("plu").toLong(), c.pluMovido);
        for (const auto& marca : kMarcasEnvio)
            EXPECT_EQ(movido->get(marca).toString(), "") << marca;
        EXPECT_EQ(movido->get("tran_textoel").toString(), "");
        // After the move, tran_ep holds 60 blanks and PRC3 is positive, while the incoming article
        // 123 takes PLU 45.
        EXPECT_EQ(movido->get("tran_ep").toString(), std::string(60, ' '));
        EXPECT_GT(movido->get("PRC3").toDouble(), 0);
        EXPECT_EQ(Columna(123, "plu").toLong(), 45);
    }
}

TEST_F(Procesar, FamilyRowByNumtiqueunico) {
    struct Caso {
        const char* nombre;
        bool numtiqueunico, cocobio, existente;
        bool fila;
    };
    const Caso casos[] = {
        {"new article", true, false, false, true},
        {"new article with cocobio.cfg", true, true, false, false},
        {"existing article with cocobio.cfg", true, true, true, true},
        {"without numtiqueunico", false, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        // The existing case processes the article once with the default flags, before
        // numtiqueunico and cocobio are set.
        if (c.existente) {
            RegistroBase();
            ASSERT_EQ(Procesar1(), 1);
        }
        varPublics().numtiqueunico = c.numtiqueunico;
        varPublics().cocobio = c.cocobio;
        RegistroBase();
        Procesar1();
        auto f = Abrir("select * from fam_code");
        // With cocobio, only an article that already existed gets a family row. Without
        // numtiqueunico, none does.
        ASSERT_EQ(f->recordCount(), c.fila ? 1 : 0);
        if (!c.fila) continue;
        const std::pair<const char*, dbaccess::Value> esperadas[] = {
            {"codi_Fam", 7},    {"codi_ident", 2},  {"secc_maqui", 2}, {"txt_fam", "DPT. 7"},
            {"posicion", 7},    {"imagen", ""},     {"Visible", true}, {"Visible0", true},
            {"Visible1", true}, {"Visible2", true}, {"dpto", 2},       {"Index", 7},
            {"dpt2", true},     {"dpt1", false},
        };
        for (const auto& [columna, valor] : esperadas)
            EXPECT_EQ(f->get(columna), valor) << columna;
        // A family that has its row is left alone.
        RegistroBase();
        Procesar1();
        EXPECT_EQ(Contar("fam_code"), 1);
    }
}

TEST_F(Procesar, LongTextIsStoredForEveryRecordThatGivesIt) {
    // With zero prices rejected, the article returns 50. The long text is stored anyway, trailing
    // blank included.
    varPublics().RechazarPrecioCero = true;
    RegistroArticulo& r = RegistroBase();
    Dar(r.PRC, 0.0);
    Dar(r.TLarge, std::string("Texto largo "));
    ASSERT_EQ(Procesar1(), 50);  // rejected, and still stored
    auto t = Abrir("select * from text15");
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->get("codigo").toLong(), 123);
    EXPECT_EQ(t->get("plu").toLong(), 45);
    EXPECT_EQ(t->get("mostrador").toLong(), 2);
    EXPECT_EQ(t->get("text1").toString(), "Texto largo ");
    EXPECT_EQ(t->get("tran_txt15").toString(), "");

    // The row is marked sent, then reprocessed with new text. The same row is updated and its mark
    // cleared, so only one row ever exists.
    t->edit();
    t->set("tran_txt15", "S");
    t->update();
    Dar(RegistroBase().TLarge, std::string("Otro"));
    ASSERT_EQ(Procesar1(), 1);
    t = Abrir("select * from text15");
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->get("text1").toString(), "Otro");
    EXPECT_EQ(t->get("tran_txt15").toString(), "");
}

}  // namespace
}  // namespace ingesta::test
