/*
 * Checks the translator from the tools' query dialect to the engine's SQL. translate yields a
 * Query whose whole and where parts each carry sql with ? placeholders plus params; inlined writes
 * the params back into the text for comparison. translateCriteria handles a bare where-clause, and
 * splitStatements cuts a script into statements. Failures surface as DbError numbers through the
 * fixture's errorOf and descriptionOf.
 */
#include <gtest/gtest.h>

#include "dbaccess/dialect.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess::dialect {
namespace {

using testing::descriptionOf;
using testing::errorOf;

// Each case pairs a query with the text it must become: true and false compare as <> 0 and = 0 but
// are set as 1 and 0, double quotes become single, #m/d/y# dates become 'YYYY-MM-DD hh:mm:ss',
// brackets become double quotes, & becomes ||, * and ? in like become % and _, and a trailing
// semicolon drops.
TEST(Dialect, TranslatesTheToolsQueries) {
    static const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"select * from articulo", "select * from articulo"},
        {"select * from articulo where borrado=false and codigo=123",
         "select * from articulo where borrado = 0 and codigo = 123"},
        {"select * from articulo where borrado=true", "select * from articulo where borrado <> 0"},
        {"select * from t where a<>true and b<>false", "select * from t where a = 0 and b <> 0"},
        {"select * from fichavacuno where codigo='O''Brien'",
         "select * from fichavacuno where codigo = 'O''Brien'"},
        {"select * from t where x=\"dq\"", "select * from t where x = 'dq'"},
        {"select * from teclas where codi_tec=5 and isnull(numero_eqp) and borrado=false",
         "select * from teclas where codi_tec = 5 and (numero_eqp) is null and borrado = 0"},
        {"select distinct(codi_ident),secc_maqui from seccion where borrado=false",
         "select distinct codi_ident, secc_maqui from seccion where borrado = 0"},
        {"select max(codigo) as m from articulo", "select max(codigo) as m from articulo"},
        {"SELECT * FROM cabecera WHERE D_FECHA >= #01/01/2000# AND D_FECHA <= #11/30/2026# ORDER "
         "BY D_FECHA",
         "SELECT * FROM cabecera WHERE D_FECHA >= '2000-01-01 00:00:00' AND D_FECHA <= "
         "'2026-11-30 00:00:00' ORDER BY D_FECHA"},
        {"select * from t where d=#2/3/25 1:05 PM#",
         "select * from t where d = '2025-02-03 13:05:00'"},
        {"select * from t where d=#2025-02-03 10:00:00#",
         "select * from t where d = '2025-02-03 10:00:00'"},
        {"select * from seccion order by secc_maqui", "select * from seccion order by secc_maqui"},
        {"delete from cliente", "delete from cliente"},
        {"delete * from cliente where cod_cli=-3", "delete from cliente where cod_cli = - 3"},
        {"update t set borrado=true, x=1.5 where borrado=false",
         "update t set borrado = 1, x = 1.5 where borrado = 0"},
        {"select [nombre largo] & 'x' from t where n like 'ab*c?'",
         "select \"nombre largo\" || 'x' from t where n like 'ab%c_'"},
        {"select ucase(a), len(b), c mod 2 from t", "select upper(a), length(b), c % 2 from t"},
        {"create table t (a TEXT(20) default 'x', b LONG default 0, c YESNO default true);",
         "create table t (a TEXT(20) default 'x', b LONG default 0, c YESNO default 1)"},
        {"select * from t where (a=1 or b=2) and not c=true",
         "select * from t where (a = 1 or b = 2) and not c <> 0"},
    };
    for (const auto& c : cases) {
        // The input is streamed with a failure so that a miss names its case.
        EXPECT_EQ(inlined(translate(c.in).whole), c.out) << c.in;
    }
}

TEST(Dialect, LiteralsOfQueriesBecomeParameters) {
    // The two queries differ only in the code, so they must share one sql text. The false of
    // borrado stays inline as 0, so params holds just the one number.
    const Query a = translate("select * from articulo where borrado=false and codigo=12");
    const Query b = translate("select * from articulo where borrado=false and codigo=13");
    EXPECT_EQ(a.whole.sql, b.whole.sql);  // one prepared shape for every code
    ASSERT_EQ(a.whole.params.size(), 1u);
    EXPECT_EQ(a.whole.params[0], Value(12));
    // Here 'x' becomes params[0] and #12/31/1999# becomes params[1], the text 1999-12-31 00:00:00.
    const Translated c = translateCriteria("nombre='x' and alta>=#12/31/1999#");
    EXPECT_EQ(c.sql, "nombre = ? and alta >= ?");
    EXPECT_EQ(c.params[1], Value("1999-12-31 00:00:00"));
}

// Criteria of one shape reuse one translation with their own numbers: each must come out as
// the where-clause of a full query translates it, whichever of its shape came first.
TEST(Dialect, CriteriaOfOneShapeTranslateAsEachAlone) {
    // Each inner list holds criteria of one shape that differ only in their literals. A leading
    // zero, a number past 64 bits, an exponent and like patterns check that each keeps its own
    // value.
    const std::vector<std::vector<const char*>> shapes = {
        {"borrado=false and codigo=12", "borrado=false and codigo=13",
         "borrado=false and codigo=0"},
        {"codigo=-5", "codigo=-6"},
        {"a=1 or (b=2 and c<>3)", "a=30 or (b=4 and c<>5)"},
        {"plu>0123", "plu>99999999999999999999"},
        {"x=1e5", "x=2.5"},
        {"codigo<>7 and nombre like 'a*'", "codigo<>8 and nombre like 'b?'"},
        {"isnull(plu) and codigo=1", "isnull(plu) and codigo=2"},
        {"borrado=true and codigo=1", "borrado=false and codigo=1"},
        {"len(des_plu1)>3", "len(des_plu1)>4"},
    };
    // In the second round every shape has already been translated once, so each criteria also
    // meets its shape seen before.
    for (int round = 0; round < 2; ++round) {
        for (const auto& shape : shapes) {
            for (const char* criteria : shape) {
                const Query q = translate(std::string("select * from t where ") + criteria);
                const Translated c = translateCriteria(criteria);
                // A criteria alone must give exactly the where part of the full query, in its text
                // and its params alike.
                EXPECT_EQ(c.sql, q.where.sql) << criteria;
                EXPECT_EQ(c.params, q.where.params) << criteria;
            }
        }
    }
    // A number run into letters is refused here as it is in a full query.
    EXPECT_EQ(errorOf([] { translateCriteria("codigo=12abc"); }), kSyntaxError);
}

TEST(Dialect, RecognisesSingleTableSelects) {
    const Query q =
        translate("select * from [Articulo] where codigo=1 and (a=2 or b=3) order by codigo desc");
    // A bare select * from one table with an optional where and order by counts as single-table.
    // The table name loses its brackets, and orderBy keeps the text after the keywords.
    EXPECT_TRUE(q.singleTable);
    EXPECT_EQ(q.table, "Articulo");
    EXPECT_EQ(inlined(q.where), "codigo = 1 and (a = 2 or b = 3)");
    EXPECT_EQ(q.orderBy, "codigo desc");
    EXPECT_TRUE(translate("select * from t;").singleTable);
    // A column list, two tables, a subquery with group by, a join and a delete each disqualify.
    for (const char* other : {"select codigo from articulo", "select * from a, b",
                              "select * from a where x in (select y from b) group by x",
                              "select * from a inner join b on a.x=b.x", "delete from a"}) {
        EXPECT_FALSE(translate(other).singleTable) << other;
    }
}

TEST(Dialect, RefusesMalformedInput) {
    // An unclosed text, an impossible date, an unclosed date or bracket, a bare ?, an unbalanced
    // parenthesis, an unknown character, an empty input, two statements and a number run into
    // letters must each throw kSyntaxError.
    for (const char* bad :
         {"select * from t where a='open", "select * from t where d=#13/45/2020#",
          "select * from t where d=#01/01/2020", "select * from [t", "select * from t where a=?",
          "select * from t where (a=1", "select * from t where a=1)", "select @x", "",
          "select 1; select 2", "select * from t where a=12abc"}) {
        EXPECT_EQ(errorOf([&] { translate(bad); }), kSyntaxError) << bad;
    }
    EXPECT_EQ(errorOf([] { translateCriteria("  "); }), kSyntaxError);
    // The description must quote the offending text.
    EXPECT_NE(descriptionOf([] { translate("select * from t where a='open"); }).find("'open"),
              std::string::npos);
}

TEST(Dialect, SplitsScriptsOutsideTexts) {
    // The semicolon inside 'a;b' does not split. Only a newline follows the last semicolon, and it
    // gives no part; each part keeps its leading space.
    const auto parts = splitStatements("create table a (x TEXT); insert into a values ('a;b');\n");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], " insert into a values ('a;b')");
}

}  // namespace
}  // namespace dbaccess::dialect
