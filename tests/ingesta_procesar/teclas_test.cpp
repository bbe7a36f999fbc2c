// Scale keys: binding a key to an article and releasing the section keys of an article.

#include <functional>
#include <string>

#include "fixture.h"
#include "ingesta/importararticulos/teclas.h"

namespace ingesta::test {
namespace {

// Article 123, PLU 45, counter 3, machine section 30, first line "MANZANA"; article 124, PLU
// 46, counter 3.
class Teclas : public Procesar {
  protected:
    // Runs the base setup first, then adds both articles, so every test and every table case below
    // starts with articles 123 and 124 present and no keys.
    void SetUp() override {
        Procesar::SetUp();
        Articulo(123, 45, "MANZANA");
        Articulo(124, 46, "PERA");
    }

  public:
    using Procesar::Insertar;

    // Inserts the article with borrado false, so lookups that skip deleted articles still find it.
    void Articulo(int codigo, int plu, const char* texto) {
        Insertar("articulo", {{"codigo", codigo},
                              {"plu", plu},
                              {"codi_ident", 3},
                              {"secc_maqui", 30},
                              {"des_plu1", texto},
                              {"borrado", false}});
    }
    // Inserts a minimal key row, then reopens all of teclas and edits the last row to apply the
    // extra columns. It relies on the new row being last in that unordered select. Extra columns
    // override the insert's defaults, e.g. {"Tabla", 1} replaces the Tabla 0 written just before.
    void Tecla(int tecla, std::initializer_list<std::pair<const char*, dbaccess::Value>> mas) {
        Insertar("teclas", {{"codi_tec", tecla}, {"Tabla", 0}, {"borrado", false}});
        auto rs = Abrir("select * from teclas");
        rs->moveLast();
        rs->edit();
        for (const auto& [columna, valor] : mas)
            rs->set(columna, valor);
        rs->update();
    }
    // Reads from the first row matching the where clause and returns text, so callers compare with
    // std::to_string or with "False" and "0".
    std::string Columna(const std::string& donde, const char* columna) {
        return Valor("select * from teclas where " + donde, columna).toString();
    }
};

TEST_F(Teclas, NewSectionKeyTakesEveryColumnFromTheArticle) {
    // Key 12 is given by article code 123 alone, with PLU and article section left at zero, so the
    // call must look the article up and copy its columns into a new key row.
    RegistroTecla t{3, 0, 0, 12, 123, 0, 0};
    AsignarTecla(t, *db);
    ASSERT_EQ(Contar("teclas"), 1);
    auto rs = Abrir("select * from teclas");
    EXPECT_EQ(rs->get("codi_tec").toLong(), 12);
    EXPECT_EQ(rs->get("Tabla").toLong(), 0);
    EXPECT_EQ(rs->get("codi_ident").toLong(), 3);
    // A null numero_eqp marks a key that belongs to no scale.
    EXPECT_TRUE(rs->get("numero_eqp").isNull());
    EXPECT_EQ(rs->get("tran_tecSC10"), dbaccess::Value("3"));
    EXPECT_EQ(rs->get("tran_tec"), dbaccess::Value(""));
    EXPECT_EQ(rs->get("prog_tec"), dbaccess::Value("TOUCH"));
    EXPECT_FALSE(rs->get("borrado").toBool());
    EXPECT_EQ(rs->get("codigo").toLong(), 123);
    EXPECT_EQ(rs->get("plu").toLong(), 45);
    EXPECT_EQ(rs->get("secc_maqui").toLong(), 30);
    EXPECT_EQ(rs->get("secc_eqp").toLong(), 0);
    EXPECT_EQ(rs->get("desc_plu"), dbaccess::Value("MANZANA"));
    // The record learns the article's PLU and counter.
    EXPECT_EQ(t.plu, 45);
    EXPECT_EQ(t.seccionArticulo, 3);
}

// Taken together, the cases write a key only when the code comes alone (PLU and article section
// zero) or when PLU and article section come without a code. A code with either of the others, a
// missing article, or a PLU without a section writes nothing.
TEST_F(Teclas, WhichKeyIsBoundAndWhen) {
    struct Caso {
        const char* nombre;
        std::function<void(Teclas&)> preparar;
        RegistroTecla tecla;
        long filas;         // rows of teclas afterwards
        const char* donde;  // the key row to check, or nullptr
        long codigo;        // its article
    };
    const Caso casos[] = {
        {"code and PLU both given: nothing",
         [](Teclas&) {},
         {3, 0, 0, 12, 123, 45, 3},
         0,
         nullptr,
         0},
        {"code and article section given: nothing",
         [](Teclas&) {},
         {3, 0, 0, 12, 123, 0, 3},
         0,
         nullptr,
         0},
        {"neither code nor PLU: nothing", [](Teclas&) {}, {3, 0, 0, 12, 0, 0, 0}, 0, nullptr, 0},
        {"PLU without article section: nothing",
         [](Teclas&) {},
         {3, 0, 0, 12, 0, 45, 0},
         0,
         nullptr,
         0},
        {"article that does not exist: nothing",
         [](Teclas&) {},
         {3, 0, 0, 12, 999, 0, 0},
         0,
         nullptr,
         0},
        {"by PLU and article section",
         [](Teclas&) {},
         {3, 0, 0, 12, 0, 46, 3},
         1,
         "codi_tec=12",
         124},
        {"an existing key is rebound, not added",
         [](Teclas& t) {
             // Key 12 of counter 3 is already bound to 124; the call must rebind that same row to
             // 123, so the row count stays at one.
             t.Tecla(12, {{"codi_ident", 3}, {"codigo", 124}});
         },
         {3, 0, 0, 12, 123, 0, 0},
         1,
         "codi_tec=12",
         123},
        {"a key of another key set is another key",
         [](Teclas& t) {
             // The lookup only matches Tabla 0, so this key keeps 124 and a second row is added
             // for the new binding.
             t.Tecla(12, {{"codi_ident", 3}, {"codigo", 124}, {"Tabla", 1}});
         },
         {3, 0, 0, 12, 123, 0, 0},
         2,
         "codi_tec=12 and Tabla=1",
         124},
        {"a deleted key is not found",
         [](Teclas& t) {
             // The deleted row keeps 124, and a new live row is added with 123.
             t.Tecla(12, {{"codi_ident", 3}, {"codigo", 124}, {"borrado", true}});
         },
         {3, 0, 0, 12, 123, 0, 0},
         2,
         "codi_tec=12 and borrado=false",
         123},
        {"a scale key is not a section key",
         [](Teclas& t) {
             // A record with scale 0 does not match a key that has numero_eqp set, so a separate
             // section key is created.
             t.Tecla(12, {{"codi_ident", 3}, {"codigo", 124}, {"numero_eqp", 7}});
         },
         {3, 0, 0, 12, 123, 0, 0},
         2,
         "codi_tec=12 and numero_eqp=7",
         124},
        {"a key of scale 7 is found by its scale and keeps its section",
         [](Teclas& t) {
             // The record gives scale 7 and counter 3, yet the key is found by codi_tec and scale
             // alone. It is rebound to 123 and keeps its own codi_ident 8.
             t.Tecla(12, {{"codi_ident", 8}, {"codigo", 124}, {"numero_eqp", 7}});
         },
         {3, 7, 0, 12, 123, 0, 0},
         1,
         "codi_tec=12 and numero_eqp=7 and codi_ident=8",
         123},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // TEST_F ran SetUp only once, so each case tears down and rebuilds the database itself.
        // The framework runs the final TearDown.
        TearDown();
        SetUp();
        c.preparar(*this);
        // A mutable copy is needed because casos is const and AsignarTecla writes the PLU and
        // counter back into the record.
        RegistroTecla t = c.tecla;
        AsignarTecla(t, *db);
        EXPECT_EQ(Contar("teclas"), c.filas);
        if (c.donde != nullptr) {
            EXPECT_EQ(Columna(c.donde, "codigo"), std::to_string(c.codigo));
        }
    }
}

// Keys 1 and 2 match counter 3 and article 123 with no scale, so they are released. Keys 3, 4 and
// 5 each differ in exactly one of scale, counter or article.
TEST_F(Teclas, ReleaseTakesTheSectionKeysOfTheRecordsArticleOnly) {
    Tecla(1, {{"codi_ident", 3}, {"codigo", 123}, {"tran_tec", "S"}, {"tran_tecSC10", "S"}});
    Tecla(2, {{"codi_ident", 3}, {"codigo", 123}, {"tran_tec", "S"}, {"tran_tecSC10", "S"}});
    Tecla(3, {{"codi_ident", 3}, {"codigo", 123}, {"numero_eqp", 7}});  // one scale's key
    Tecla(4, {{"codi_ident", 4}, {"codigo", 123}});                     // another section
    Tecla(5, {{"codi_ident", 3}, {"codigo", 124}});                     // another article
    Dar(registroArticulo().COD, 123);
    RegistroTecla t{3, 0, 0, 0, 999, 0, 0};  // the record's COD counts, not the key's code
    LimpiarTeclas(t, *db);
    EXPECT_EQ(Contar("teclas where borrado=true and codigo=0 and tran_tec='' and "
                     "tran_tecSC10='' and codi_tec in (1, 2)"),
              2);
    EXPECT_EQ(Contar("teclas where borrado=false and codi_tec in (3, 4, 5)"), 3);

    // A key of one scale (section and equipment both given) is never released here.
    Tecla(6, {{"codi_ident", 3}, {"codigo", 123}});
    // COD is still 123 from above, so key 6 would match if the record did not also name scale 7.
    RegistroTecla deEquipo{3, 7, 0, 0, 0, 0, 0};
    LimpiarTeclas(deEquipo, *db);
    // The bool column reads back as the text "False".
    EXPECT_EQ(Columna("codi_tec=6", "borrado"), "False");
}

// Given a null pointer, LimpiarTeclas opens its own database at PathBase and hands it back through
// the pointer.
TEST_F(Teclas, ReleaseWithoutADatabaseOpensPathBase) {
    Tecla(1, {{"codi_ident", 3}, {"codigo", 123}});
    // Committed so that the second connection opened by LimpiarTeclas sees key 1.
    db->commit();
    Dar(registroArticulo().COD, 123);
    RegistroTecla t{3, 0, 0, 0, 0, 0, 0};
    std::unique_ptr<dbaccess::Database> propia;
    LimpiarTeclas(t, propia);
    ASSERT_NE(propia, nullptr);
    EXPECT_EQ(propia->path(), varPublics().PathBase);
    propia->close();
    // The release made through the other connection shows here as codigo 0.
    EXPECT_EQ(Columna("codi_tec=1", "codigo"), "0");
}

}  // namespace
}  // namespace ingesta::test
