/*
 * Checks the management database that schema::createManagementDatabase builds on SQLite. It covers
 * table and column names with exact letter case and type, the per-section family flags, the
 * defaults and widths seen when rows are written the way the imports write them, the indexes the
 * query planner picks, refusal to create over existing tables, and the archive table definitions.
 * Each SchemaTest makes a fresh database in a temporary folder of its own and removes it
 * afterwards. Reads and writes go through dbaccess recordsets, except the index test, which opens
 * the file read-only with the raw sqlite3 API.
 */
#include "schema/schema.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dbaccess/error.h"

namespace {

namespace fs = std::filesystem;
using dbaccess::FieldDef;
using dbaccess::FieldType;
using dbaccess::Value;

// A management database created by the schema in a folder of its own.
class SchemaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer from
        // data().
        std::string tmpl = (fs::temp_directory_path() / "schema_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "gestion.db").string();
        db_ = schema::createManagementDatabase(path_);
    }
    void TearDown() override {
        // The database is closed before its folder is removed.
        db_.reset();
        fs::remove_all(dir_);
    }

    // The field `name` of `table` as stored, matched exactly (letter case included).
    std::optional<FieldDef> storedField(const std::string& table, const std::string& name) {
        // The comparison is exact, so a column stored as "Codigo" does not match "codigo".
        for (const auto& f : db_->fields(table))
            if (f.name == name) return f;
        return std::nullopt;
    }

    fs::path dir_;
    std::string path_;
    std::unique_ptr<dbaccess::Database> db_;
};

TEST_F(SchemaTest, EveryTableTheToolsUseHasItsKeyColumnsWithExactNameAndType) {
    static const struct {
        const char* table;
        const char* column;
        FieldType type;
    } cases[] = {
        {"articulo", "codigo", FieldType::Long},
        {"articulo", "codi_Fam", FieldType::Long},
        {"articulo", "Euros", FieldType::Currency},
        {"articulo", "PRC3", FieldType::Double},  // yymmddhhmm does not fit 32 bits
        {"articulo", "Pref", FieldType::Long},
        {"articulo", "borrado", FieldType::Boolean},
        {"articulo", "balenv", FieldType::Boolean},
        {"articulo", "des_plux", FieldType::Text},
        {"articulo", "des_plu20", FieldType::Text},
        {"articulo", "tip_let0", FieldType::Long},
        {"articulo", "tar10", FieldType::Currency},
        {"articulo", "tran_pluSC10", FieldType::Text},
        {"articulo", "tran_textoel", FieldType::Text},
        {"tramos", "euros2", FieldType::Currency},
        {"tramos", "tran_tramo", FieldType::Text},
        {"seccion", "secc_maqui", FieldType::Long},
        {"seccion", "multiple", FieldType::Integer},
        {"seccion", "tran_secSC10", FieldType::Text},
        {"fam_code", "Index", FieldType::Long},
        {"fam_code", "Visible2", FieldType::Boolean},
        {"text15", "text1", FieldType::Memo},
        {"linTxt2040", "txt_80", FieldType::Text},
        {"linTxt2040", "tran_txt2", FieldType::Text},
        {"teclas", "Tabla", FieldType::Integer},
        {"teclas", "numero_eqp", FieldType::Integer},
        {"teclas", "tran_tecSC10", FieldType::Text},
        {"vendedor", "fecha", FieldType::Date},
        {"cliente", "Data2", FieldType::Text},
        {"cliente", "discount", FieldType::Double},
        {"tipotara", "valor", FieldType::Long},
        {"fichavacuno", "codigo", FieldType::Text},  // looked up as a quoted text
        {"fichavacuno", "Fecha_Des", FieldType::Date},
        {"log", "Texto", FieldType::Memo},
        {"log", "tipo_ven", FieldType::Text},
        {"rechazos", "tipo_ven", FieldType::Boolean},
        {"cabecera", "d_fecha", FieldType::Date},
        {"tickets", "DATE", FieldType::Text},
        {"gtarti", "modificado", FieldType::Boolean},
        {"gtInfVen", "fecha", FieldType::Date},
        {"gthora", "FECHA", FieldType::Date},
        {"gtsecs", "txt_sub", FieldType::Text},
        {"gtvend", "secc_maqui", FieldType::Integer},
        {"GTVacuno", "Fecha", FieldType::Text},
    };
    const auto names = db_->tableNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // The table name must appear in the stored list with the letter case given.
        EXPECT_NE(std::ranges::find(names, c.table), names.end()) << "table name as stored";
        auto f = storedField(c.table, c.column);
        // ASSERT stops at the first missing column, since f is dereferenced next.
        ASSERT_TRUE(f.has_value()) << "column missing or in another letter case";
        EXPECT_EQ(f->type, c.type);
    }
}

TEST_F(SchemaTest, FamiliesHaveOneBooleanFlagPerSectionOneTo99) {
    // Columns dpt1 to dpt99 must all be Boolean; dpt0 and dpt100 must not exist.
    for (int s = 1; s <= 99; ++s) {
        auto f = storedField("fam_code", "dpt" + std::to_string(s));
        ASSERT_TRUE(f.has_value()) << "dpt" << s;
        EXPECT_EQ(f->type, FieldType::Boolean) << "dpt" << s;
    }
    EXPECT_FALSE(storedField("fam_code", "dpt0"));
    EXPECT_FALSE(storedField("fam_code", "dpt100"));
}

// A new article row as the import writes it, without `borrado`, is found by the import's own
// criteria and reads back with the types written.
TEST_F(SchemaTest, ArticleRowRoundTripsAndDefaultsToNotDeleted) {
    auto rs = db_->openRecordset("select * from articulo");
    rs->addNew();
    rs->set("codigo", 123456);
    rs->set("plu", 42);
    rs->set("Euros", 12.5);
    // 2612071530 exceeds 2147483647, the largest 32-bit signed value, hence the Double column.
    rs->set("PRC3", 2612071530.0);
    rs->set("des_plu1", "Jamón ibérico");
    rs->set("usatramos", true);
    // Sixty blanks must read back unchanged, so trailing blanks are not trimmed.
    rs->set("tran_ep", std::string(60, ' '));
    rs->update();
    rs->close();

    // borrado was never set, yet borrado=false finds the row: it defaults to false.
    rs = db_->openRecordset("select * from articulo where borrado=false and codigo=123456");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->get("plu").toLong(), 42);
    // The lookup "euros" finds the column stored as "Euros", so get matches names regardless of
    // letter case.
    EXPECT_DOUBLE_EQ(rs->get("euros").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(rs->get("PRC3").toDouble(), 2612071530.0);
    EXPECT_EQ(rs->get("des_plu1").toString(), "Jamón ibérico");
    EXPECT_TRUE(rs->get("usatramos").toBool());
    EXPECT_FALSE(rs->get("balenv").toBool());
    EXPECT_FALSE(rs->get("balenv").isNull()) << "a Boolean defaults to False, not Null";
    // Not every field has a default: tipo_iva, never set, reads as Null.
    EXPECT_TRUE(rs->get("tipo_iva").isNull());
    EXPECT_EQ(rs->get("tran_ep").toString(), std::string(60, ' '));
}

// A section key is saved without an equipment number; the key import finds it again by
// "isnull(numero_eqp)". A family flags its own section only.
TEST_F(SchemaTest, KeyAndFamilyRowsKeepNullAndBooleanDefaults) {
    auto keys = db_->openRecordset("select * from teclas");
    keys->addNew();
    keys->set("codi_tec", 12);
    keys->set("codi_ident", 3);
    keys->set("Tabla", 0);
    keys->set("tran_tecSC10", "3");
    keys->set("borrado", false);
    keys->update();
    // numero_eqp was never set, so it must be Null for isnull to find the row.
    keys = db_->openRecordset(
        "select * from teclas where codi_tec=12 and codi_ident=3 and tabla=0 and "
        "isnull(numero_eqp) and borrado=false");
    EXPECT_FALSE(keys->eof());

    auto fam = db_->openRecordset("select * from fam_code");
    fam->addNew();
    fam->set("codi_Fam", 7);
    fam->set("Index", 7);
    fam->set("txt_fam", "DPT. 7");
    fam->set("dpt5", true);
    fam->update();
    // dpt6 was never set, and the filter dpt6=false still matches: unset flags default to false.
    fam = db_->openRecordset("select * from fam_code where codi_fam=7 and dpt6=false");
    ASSERT_FALSE(fam->eof());
    EXPECT_EQ(fam->get("index").toLong(), 7);
    EXPECT_TRUE(fam->get("dpt5").toBool());
    EXPECT_FALSE(fam->get("dpt6").toBool());
    EXPECT_FALSE(fam->get("Visible").toBool());
}

TEST_F(SchemaTest, MasterAndTraceRowsTakeTheValuesTheImportsWrite) {
    const dbaccess::DateTime birth{1995, 3, 15, 0, 0, 0};
    auto rs = db_->openRecordset("select * from fichavacuno");
    rs->addNew();
    // codigo is a text here, written as "5" and looked up as the quoted '5'.
    rs->set("codigo", "5");
    rs->set("Identificador", std::string(20, 'E'));
    rs->set("Texto", std::string(25, 't'));
    rs->set("Fecha_Nac", birth);
    rs->set("Peso", 250.5);
    rs->update();
    rs = db_->openRecordset("select * from fichavacuno where codigo='5'");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->get("Fecha_Nac").toDate(), birth);
    EXPECT_DOUBLE_EQ(rs->get("Peso").toDouble(), 250.5);

    auto cli = db_->openRecordset("select * from cliente");
    cli->addNew();
    cli->set("cod_cli", 12345);
    cli->set("nom_cli", std::string(100, 'n'));
    cli->set("Data1", std::string(50, 'a'));
    cli->set("Data3", std::string(25, 'c'));
    cli->set("Data4", std::string(20, 'd'));
    cli->set("adc2", std::string(20, 'e'));
    // update must accept each of these text lengths without a size error.
    EXPECT_NO_THROW(cli->update());

    // `tipo_ven` is a text in the price-change log and a Boolean among the rejections.
    auto log = db_->openRecordset("select * from log");
    log->addNew();
    log->set("Texto", "LOG 071226,0,1530,0,000123,000,001,0000125,JAMON,01");
    log->set("precio", 1.25);
    log->set("fecha", dbaccess::DateTime{2026, 12, 7, 0, 0, 0});
    log->set("tipo_ven", "W");
    log->update();
    auto rejected = db_->openRecordset("select * from rechazos");
    rejected->addNew();
    rejected->set("tipo_ven", true);
    rejected->set("comentario", "Falta código de Artículo");
    rejected->update();
    EXPECT_EQ(db_->openRecordset("select * from log where tipo_ven='W'")->recordCount(), 1);
    // The same column name is a text in log and a Boolean in rechazos, and each table is queried
    // with its own type.
    EXPECT_EQ(db_->openRecordset("select * from rechazos where tipo_ven=true")->recordCount(), 1);

    // A long line of the extra description is stored with its trailing blanks when the
    // converter is present: as wide as its layout field.
    auto lines = db_->openRecordset("select * from linTxt2040");
    lines->addNew();
    // 34 letters plus 46 blanks gives an 80-character line.
    lines->set("txt_21", std::string(34, 'x') + std::string(46, ' '));
    EXPECT_NO_THROW(lines->update());
}

// Raw engine access to see what the database layer does not show: indexes and query plans.
class Sqlite {
  public:
    // A failed open is recorded as a test failure, and the object stays usable with a null handle.
    explicit Sqlite(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
    }
    // sqlite3_close accepts a null handle, so a failed open still closes without trouble.
    ~Sqlite() { sqlite3_close(db_); }
    // The text of column `col` of every row of `sql`.
    std::vector<std::string> column(const std::string& sql, int col) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // A length of -1 makes SQLite read the SQL up to its terminating NUL.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        sqlite3_finalize(st);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(SchemaTest, TheSearchesOfTheImportsAndTheArchiverUseAnIndex) {
    // Committing writes the schema to the file before a second, read-only connection reads it.
    db_->commit();
    Sqlite raw(path_);
    // sqlite_master lists each index as a row of type 'index'.
    const auto stored = raw.column("select name from sqlite_master where type='index'", 0);
    // Every index that schema::managementIndexes declares must exist under its exact name.
    for (const auto& index : schema::managementIndexes())
        EXPECT_NE(std::ranges::find(stored, index.name), stored.end()) << index.name;

    // The searches as the database layer hands them to the engine.
    static const struct {
        const char* query;
        const char* index;
    } cases[] = {
        {"select * from articulo where borrado = 0 and codigo = 5", "ix_articulo_codigo"},
        {"select plu from articulo where secc_maqui = 1 and plu = 7 and borrado = 0",
         "ix_articulo_secc_maqui_plu"},
        {"select * from articulo where borrado = 0 and plu = 7 and codi_ident = 3",
         "ix_articulo_codi_ident_plu"},
        {"select * from seccion where borrado = 0 and codi_ident = 3", "ix_seccion_codi_ident"},
        {"select * from tramos where borrado = 0 and codigo = 5", "ix_tramos_codigo"},
        {"select * from text15 where codigo = 5", "ix_text15_codigo"},
        {"select * from linTxt2040 where codigo = 5", "ix_linTxt2040_codigo"},
        {"select * from teclas where codi_tec = 12 and codi_ident = 3 and tabla = 0 and "
         "numero_eqp is null and borrado = 0",
         "ix_teclas_codi_tec_Tabla"},
        {"select * from teclas where codi_ident = 3 and codigo = 5 and numero_eqp is null",
         "ix_teclas_codigo"},
        {"select * from fam_code where codi_ident = 1 and codi_fam = 3",
         "ix_fam_code_codi_ident_codi_Fam"},
        {"select * from fam_code where codi_fam = 3", "ix_fam_code_codi_Fam"},
        {"select * from vendedor where ident_vend = 4", "ix_vendedor_ident_vend"},
        {"select * from cliente where cod_cli = 4", "ix_cliente_cod_cli"},
        {"select * from tipotara where tipo = 5", "ix_tipotara_tipo"},
        {"select * from fichavacuno where codigo = '005'", "ix_fichavacuno_codigo"},
        {"select * from cabecera where D_FECHA >= '2000-01-01 00:00:00' and D_FECHA <= "
         "'2026-11-30 00:00:00' order by D_FECHA",
         "ix_cabecera_d_fecha"},
        {"select * from gthora where FECHA >= '2000-01-01' order by FECHA", "ix_gthora_FECHA"},
    };
    for (const auto& c : cases) {
        // Column 3 of each explain query plan row is its detail text, which names the index when a
        // step uses one.
        const auto plan = raw.column(std::string("explain query plan ") + c.query, 3);
        // A substring match is enough: a step counts if its detail mentions the index anywhere.
        const bool uses = std::ranges::any_of(
            plan, [&](const std::string& step) { return step.find(c.index) != std::string::npos; });
        EXPECT_TRUE(uses) << c.query << " does not use " << c.index;
    }
}

// Creating twice is refused before anything is made, so a database that holds part of the
// schema (here one table, in another letter case) is not half-filled.
TEST_F(SchemaTest, CreatingWhereTheTablesExistFailsClearlyAndCreatesNothing) {
    try {
        // db_ already holds the schema, so a second creation on it must be refused.
        schema::createManagementSchema(*db_);
        FAIL() << "second creation accepted";
    } catch (const dbaccess::DbError& e) {
        EXPECT_EQ(e.number(), dbaccess::kTableExists);
        // The description names articulo as the table that already exists.
        EXPECT_NE(e.description().find("articulo"), std::string::npos) << e.description();
    }

    auto other = dbaccess::Database::create((dir_ / "other.db").string());
    // TECLAS differs from the schema's teclas only in letter case, yet it still counts as
    // existing.
    other->execute("create table TECLAS (n INTEGER)");
    EXPECT_THROW(schema::createManagementSchema(*other), dbaccess::DbError);
    // Only the pre-existing table remains, so the refusal came before any table was made.
    EXPECT_EQ(other->tableNames(), std::vector<std::string>{"TECLAS"});
}

// The archiver copies a row into its archive by the archive table's field names, so every
// archive field must exist in the working table and hold what the working table holds.
TEST(SchemaArchive, ArchiveTablesAreCopiableFromTheWorkingTables) {
    // Each archive table's name and field count, in the order archiveTables returns them.
    static const std::vector<std::pair<std::string, size_t>> expected{
        {"cabecera", 48}, {"tickets", 35}, {"gtsecs", 13},   {"gtvend", 20}, {"gtarti", 20},
        {"gtInfVen", 13}, {"gthora", 18},  {"GTVacuno", 12}, {"Cliente", 6},
    };
    const auto withCattle = schema::archiveTables(true);
    ASSERT_EQ(withCattle.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(withCattle[i].name, expected[i].first);
        EXPECT_EQ(withCattle[i].fields.size(), expected[i].second) << expected[i].first;
    }
    const auto without = schema::archiveTables(false);
    // Passing false drops only GTVacuno, leaving 8 of the 9 tables.
    EXPECT_EQ(without.size(), expected.size() - 1);
    EXPECT_TRUE(std::ranges::none_of(without, [](auto& t) { return t.name == "GTVacuno"; }));

    // Lowercases through unsigned char so that bytes above 127 are valid input to std::tolower.
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const auto& archive : withCattle) {
        // The working table is looked up by the archive table's own name.
        const dbaccess::TableDef* working = schema::findTable(archive.name);
        ASSERT_NE(working, nullptr) << archive.name;
        for (const auto& af : archive.fields) {
            auto it = std::ranges::find_if(working->fields, [&](const FieldDef& wf) {
                return lower(wf.name) == lower(af.name);
            });
            ASSERT_NE(it, working->fields.end()) << archive.name << "." << af.name;
            if (af.type == FieldType::Text) {
                // A Text size of 0 counts as 255, e.g. an archive field of size 0 accepts a
                // working Text field of size 50.
                const int archiveSize = af.size > 0 ? af.size : 255;
                EXPECT_TRUE(it->type == FieldType::Text && it->size <= archiveSize)
                    << archive.name << "." << af.name << " does not fit its archive field";
            }
        }
    }
    // findTable matches "ARTICULO" regardless of letter case and returns the first entry of
    // managementTables. The plural "articulos" matches nothing and gives nullptr.
    EXPECT_EQ(schema::findTable("ARTICULO"), &schema::managementTables().front());
    EXPECT_EQ(schema::findTable("articulos"), nullptr);
}

}  // namespace
