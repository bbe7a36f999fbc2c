// The article lookup of adicional.dat imports.

#include <string>

#include "dbaccess/error.h"
#include "fixture.h"
#include "ingesta/importararticulos/db_consulta_art.h"

namespace ingesta::test {
namespace {

// Tests DB_consulta_Art, which looks up a stored article by code and copies its columns into the
// current record. SetUp stores article 123, marked deleted, with each looked-up column set and a
// live range row. It then clears the record and points estadoArticulos().base at the fixture
// database. TearDown clears that pointer before Procesar::TearDown resets the database it points
// to. The cases preset record fields and check which ones the lookup replaces, converts or leaves
// as they were.
class ConsultaArt : public Procesar {
  protected:
    void SetUp() override {
        Procesar::SetUp();
        // borrado true: the first case shows the lookup finds a deleted row too.
        Insertar("articulo", {{"codigo", 123},
                              {"plu", 45},
                              {"codi_ident", 2},
                              {"codi_Fam", 7},
                              {"codi_sub", 3},
                              {"Caducidad", 10},
                              {"Pref", 20},
                              {"tara", 15},
                              {"prc100g", true},
                              {"grupo_conserv", 4},
                              {"tipo_iva", 2},
                              {"fcb", 5},
                              {"ning", 6},
                              {"etq", 8},
                              {"art_cb", "0004006381333"},
                              {"codi_pes", "W"},
                              {"Euros", 1.15},
                              {"des_plu1", "MANZANA"},
                              {"des_plux", "LINEA 10"},
                              {"des_plu20", "LINEA 20"},
                              {"tip_let1", 3},
                              {"tip_let0", 9},
                              {"lmix", true},
                              {"poid", 11},
                              {"usatramos", true},
                              {"borrado", true}});
        // Range values are scaled: tramo1 1.5 becomes TRM1 1500 and euros1 2.25 becomes PRC1 225.
        Insertar("tramos", {{"codigo", 123},
                            {"borrado", false},
                            {"tramo1", 1.5},
                            {"tramo2", 3.0},
                            {"euros1", 2.25},
                            {"euros2", 2.0}});
        LimpiarRegistro();
        // With base set, the lookup uses this connection. The case that sets it to null shows the
        // lookup opening PathBase itself.
        estadoArticulos().base = db.get();
    }
    void TearDown() override {
        estadoArticulos().base = nullptr;
        Procesar::TearDown();
    }
};

// The lookup writes values and sets consultado, but it leaves every dado flag false, so the fields
// do not count as given by the data file.
TEST_F(ConsultaArt, CopiesTheStoredArticleInRecordUnitsWithoutGivenFlags) {
    RegistroArticulo& r = registroArticulo();
    // A preset of 77 shows the stored range replaces it, with 1500 read back.
    r.TRM1.valor = 77;                  // cut before COD: the lookup wins
    ASSERT_TRUE(DB_consulta_Art(123));  // a deleted row is found too
    EXPECT_EQ(r.PLU.valor, 45);
    EXPECT_EQ(r.MOS.valor, 2);
    EXPECT_EQ(r.FAM.valor, 7);
    EXPECT_EQ(r.SUB.valor, 3);
    EXPECT_EQ(r.CAD.valor, 10);
    EXPECT_EQ(r.PRE.valor, 20);
    EXPECT_EQ(r.TAR.valor, 15);
    EXPECT_TRUE(r.PRC100.valor);
    EXPECT_EQ(r.GPC.valor, 4);
    EXPECT_EQ(r.IVA.valor, 2);
    EXPECT_EQ(r.MER.valor, 5);
    EXPECT_EQ(r.NPR.valor, 6);
    EXPECT_EQ(r.ETQ.valor, 8);
    EXPECT_EQ(r.CBA.valor, "0004006381333");
    EXPECT_EQ(r.WGH.valor, "W");
    EXPECT_DOUBLE_EQ(r.PRC.valor, 115.0);  // hundredths, as a data file carries it
    EXPECT_EQ(r.TXT[0].valor, "MANZANA");
    EXPECT_EQ(r.TXT[10].valor, "LINEA 10");
    EXPECT_EQ(r.TXT[20].valor, "LINEA 20");
    EXPECT_EQ(r.TLT[0].valor, 3);
    EXPECT_EQ(r.TLT[9].valor, 9);
    EXPECT_TRUE(r.lmix);
    EXPECT_EQ(r.poid, 11);
    EXPECT_EQ(r.TRM1.valor, 1500);  // thousandths
    EXPECT_EQ(r.TRM2.valor, 3000);
    EXPECT_DOUBLE_EQ(r.PRC1.valor, 225.0);
    EXPECT_DOUBLE_EQ(r.PRC2.valor, 200.0);
    EXPECT_TRUE(r.consultado);
    EXPECT_FALSE(r.PLU.dado || r.PRC.dado || r.FAM.dado || r.TXT[0].dado || r.TRM1.dado);
}

// Null columns and unreadable values leave the preset field as it was. FAM had no preset and reads
// -1, while a Null art_cb empties CBA instead of keeping "123".
TEST_F(ConsultaArt, NullsAndUnreadableColumnsLeaveTheirFields) {
    auto rs = Abrir("select * from articulo where codigo=123");
    rs->edit();
    for (const char* columna : {"plu", "codi_Fam", "tipo_iva", "Euros", "des_plu1", "art_cb"})
        rs->set(columna, nullptr);
    rs->update();
    // A text and an over-large number that the lookup cannot take as numbers, so CAD keeps 6 and
    // SUB keeps 2.
    db->execute("update articulo set Caducidad='mucho', codi_sub=99999999999 where codigo=123");
    RegistroArticulo& r = registroArticulo();
    r.PLU.valor = 4;
    r.IVA.valor = 1;
    r.PRC.valor = 250;
    r.CAD.valor = 6;
    r.SUB.valor = 2;
    r.TXT[0].valor = "DEL FICHERO";
    r.CBA.valor = "123";
    ASSERT_TRUE(DB_consulta_Art(123));
    EXPECT_EQ(r.PLU.valor, 4);
    EXPECT_EQ(r.FAM.valor, -1);
    EXPECT_EQ(r.IVA.valor, 1);
    EXPECT_DOUBLE_EQ(r.PRC.valor, 250);
    EXPECT_EQ(r.CAD.valor, 6);
    EXPECT_EQ(r.SUB.valor, 2);
    EXPECT_EQ(r.TXT[0].valor, "DEL FICHERO");
    EXPECT_EQ(r.CBA.valor, "");  // a Null barcode is no barcode
    EXPECT_EQ(r.MOS.valor, 2);   // the columns after them are read all the same
    EXPECT_EQ(r.TRM1.valor, 1500);
}

// usatramos false and a deleted range row each zero all four range fields, replacing the presets
// of 5.
TEST_F(ConsultaArt, RangesOnlyWhenTheArticleUsesThem) {
    for (const char* cambio :
         {"update articulo set usatramos=false", "update tramos set borrado=true"}) {
        SCOPED_TRACE(cambio);
        // Rebuilt so that each change starts from the rows SetUp stores.
        TearDown();
        SetUp();
        db->execute(cambio);
        RegistroArticulo& r = registroArticulo();
        r.TRM1.valor = 5;
        r.TRM2.valor = 5;
        r.PRC1.valor = 5;
        r.PRC2.valor = 5;
        ASSERT_TRUE(DB_consulta_Art(123));
        EXPECT_EQ(r.TRM1.valor, 0);
        EXPECT_EQ(r.TRM2.valor, 0);
        EXPECT_EQ(r.PRC1.valor, 0);
        EXPECT_EQ(r.PRC2.valor, 0);
    }
}

// Code 124 is not stored: the call returns false and leaves the preset TRM1, PLU 0 and consultado
// false untouched.
TEST_F(ConsultaArt, CodeNotStoredChangesNothing) {
    RegistroArticulo& r = registroArticulo();
    r.TRM1.valor = 5;
    EXPECT_FALSE(DB_consulta_Art(124));
    EXPECT_EQ(r.TRM1.valor, 5);
    EXPECT_EQ(r.PLU.valor, 0);
    EXPECT_FALSE(r.consultado);
}

TEST_F(ConsultaArt, WithoutTheImportsDatabaseItOpensPathBase) {
    // The commit puts the SetUp rows into the file at PathBase, which the lookup opens itself once
    // base is null.
    db->commit();
    estadoArticulos().base = nullptr;
    // Equal counts before and after show the lookup closes the connection it opened.
    const int abiertas = dbaccess::Database::openCount();
    ASSERT_TRUE(DB_consulta_Art(123));
    EXPECT_EQ(registroArticulo().PLU.valor, 45);
    EXPECT_EQ(dbaccess::Database::openCount(), abiertas);  // and closes it again
}

TEST_F(ConsultaArt, FailedQueryIsLoggedAndPassedOn) {
    // Without the table the query fails, and the DbError must reach the caller.
    db->execute("drop table articulo");
    try {
        DB_consulta_Art(123);
        ADD_FAILURE() << "no error";
    } catch (const dbaccess::DbError& e) {
        // Exactly one log line carries the error number right after "Error en: DB_consulta_Art:".
        EXPECT_EQ(LineasDelLog("Error en: DB_consulta_Art:" + std::to_string(e.number()) +
                               " Descripción:"),
                  1);
    }
}

}  // namespace
}  // namespace ingesta::test
