/*
 * Tests how Database opens, creates and reports errors. Each failed open maps to its own error
 * code and leaves no file behind and no handle open. Created tables keep their field order and
 * types across a reopen. execute and openRecordset name bad statements by code and by text,
 * read-only access refuses writes, and the workspace counts handles until closeAll closes them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using testing::errorOf;

// Three wrong paths get three codes: a missing file, a file of plain text and a folder.
TEST(Database, OpeningWhatIsNoDatabaseFailsAndCreatesNothing) {
    testing::TempDir dir;
    const std::string missing = dir.file("missing.db");
    EXPECT_EQ(errorOf([&] { Database::open(missing); }), kFileNotFound);
    // The failed open must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The error's description names the path that was asked for.
    EXPECT_NE(testing::descriptionOf([&] { Database::open(missing); }).find(missing),
              std::string::npos);
    std::ofstream(dir.file("text.db"))
        << "this is not a database, only some text that is long enough\n";
    // The file exists here, so its unreadable content gives kNotADatabase rather than
    // kFileNotFound.
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("text.db")); }), kNotADatabase);
    std::filesystem::create_directory(dir.file("folder.db"));
    // A folder exists but cannot be opened as a database file.
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("folder.db")); }), kCannotOpen);
    // A data source that does not exist is a server that cannot be reached, never a file.
    EXPECT_EQ(errorOf([] { Database::open("odbc:DSN=tienda"); }), kFileNotFound);
    // No file named after the data source text is left in the working folder.
    EXPECT_FALSE(std::filesystem::exists("odbc:DSN=tienda"));
    // None of the failed opens above leaves a database counted as open.
    EXPECT_EQ(Database::openCount(), 0);
}

// Creates one table holding each field type, then reopens the file to check that types, sizes and
// order were stored.
TEST(Database, CreatesTablesWithFieldsInOrder) {
    testing::TempDir dir;
    const std::string path = dir.file("202511.mdb");
    {
        auto db = Database::create(path, kDefaultCollation);
        db->createTable({"Cliente",
                         {{"cod_cli", FieldType::Double},
                          {"nom_cli", FieldType::Text, 40},
                          {"Cobrado", FieldType::Boolean},
                          {"d_fecha", FieldType::Date},
                          {"NUMBAL", FieldType::Integer},
                          {"total", FieldType::Long},
                          {"b", FieldType::Byte},
                          {"c", FieldType::Currency},
                          {"s", FieldType::Single},
                          {"m", FieldType::Memo}}});
        // Table names clash regardless of case: "cliente" collides with "Cliente".
        EXPECT_EQ(errorOf([&] {
                      db->createTable({"cliente", {{"x", FieldType::Long}}});
                  }),
                  kTableExists);
        // Field names within one table also clash regardless of case, so x and X are refused.
        EXPECT_EQ(errorOf([&] {
                      db->createTable({"t", {{"x", FieldType::Long}, {"X", FieldType::Long}}});
                  }),
                  kFieldExists);
        // A table with no fields is refused as an invalid argument.
        EXPECT_EQ(errorOf([&] { db->createTable({"empty", {}}); }), kInvalidArgument);
    }
    // create refuses a path that already holds a database.
    EXPECT_EQ(errorOf([&] { Database::create(path); }), kDatabaseExists);
    // An unknown collation text is refused here, while kDefaultCollation was accepted above.
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("x.db"), "LANGID=9"); }), kInvalidArgument);
    // The block above ended the first handle, so this open reads what the file holds.
    auto db = Database::open(path);
    // The name comes back with its case as created, though lookups by name ignore case.
    EXPECT_EQ(db->tableNames(), std::vector<std::string>{"Cliente"});
    EXPECT_TRUE(db->tableExists("CLIENTE"));
    // Fields come back in declaration order, matched one by one against kinds.
    const std::vector<FieldDef> f = db->fields("cliente");
    ASSERT_EQ(f.size(), 10u);
    const FieldType kinds[] = {FieldType::Double, FieldType::Text,     FieldType::Boolean,
                               FieldType::Date,   FieldType::Integer,  FieldType::Long,
                               FieldType::Byte,   FieldType::Currency, FieldType::Single,
                               FieldType::Memo};
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].type, kinds[i]) << f[i].name;
    // The Text field was the only one given a size.
    EXPECT_EQ(f[1].size, 40);
    EXPECT_EQ(db->fieldNames("Cliente")[3], "d_fecha");
    EXPECT_EQ(errorOf([&] { db->fields("nosuch"); }), kTableNotFound);
    // A text of digits keeps its leading zeros in a Memo column.
    db->execute("insert into cliente (cod_cli, m) values (1, '0012')");
    EXPECT_EQ(db->openRecordset("select m from cliente")->get("m"), Value("0012"));
}

TEST(Database, ExecuteReportsBadStatementsClearly) {
    testing::TempDir dir;
    auto db = Database::create(dir.file("a.db"));
    // Two statements joined by a semicolon both run; statements that touch no rows report 0.
    EXPECT_EQ(db->execute("create table cliente (cod_cli DOUBLE, nom_cli TEXT(30)); "
                          "create index ix on cliente (cod_cli)"),
              0);
    EXPECT_EQ(db->execute("insert into cliente values (1, 'a')"), 1);
    EXPECT_EQ(db->execute("insert into cliente values (2, 'b')"), 1);
    // Both rows inserted above are deleted, so the count is 2.
    EXPECT_EQ(db->execute("delete from cliente"), 2);
    // Each bad statement is paired with the code execute must raise for it.
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        {"delete from nosuch", kTableNotFound},          {"select * from nosuch", kExecuteSelect},
        {"update cliente set nosuch=1", kUnknownName},   {"delete form cliente", kSyntaxError},
        {"create table cliente (x LONG)", kTableExists},
    };
    for (const auto& c : cases) {
        // The description comes from a separate call so that a failure can show it.
        const std::string why = testing::descriptionOf([&] { db->execute(c.sql); });
        EXPECT_EQ(errorOf([&] { db->execute(c.sql); }), c.error) << c.sql << ": " << why;
        // Every case but the select must quote its statement in the description.
        if (c.error != kExecuteSelect) {
            EXPECT_NE(why.find(c.sql), std::string::npos) << why;
        }
    }
    // openRecordset classifies on its own: a statement that is not a select gives
    // kInvalidOperation.
    EXPECT_EQ(errorOf([&] { db->openRecordset("select * from nosuch"); }), kTableNotFound);
    EXPECT_EQ(errorOf([&] { db->openRecordset("select nosuch from cliente"); }), kUnknownName);
    EXPECT_EQ(errorOf([&] { db->openRecordset("delete from cliente"); }), kInvalidOperation);
    EXPECT_EQ(errorOf([&] { db->openRecordset("select * from cliente where"); }), kSyntaxError);
}

TEST(Database, ReadOnlyDatabasesRefuseWrites) {
    testing::TempDir dir;
    const std::string path = dir.file("ro.db");
    Database::create(path)->execute("create table t (x LONG); insert into t values (1)");
    // Root ignores file permissions, so the engine's own read-only open stands in for a
    // write-protected file; an immutable file (chattr +i) is tried as well where allowed.
    OpenOptions ro;
    ro.readOnly = true;
    auto db = Database::open(path, ro);
    // Reads still work through the read-only handle, while execute and a recordset's edit are
    // refused.
    EXPECT_EQ(db->openRecordset("select * from t")->get("x").toLong(), 1);
    EXPECT_EQ(errorOf([&] { db->execute("delete from t"); }), kReadOnly);
    auto rs = db->openRecordset("select * from t");
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kReadOnly);
    db->close();
    // chattr fails where the flag is not allowed, and then this check is skipped.
    if (std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0) {
        const int error = errorOf([&] {
            auto locked = Database::open(path);
            locked->execute("delete from t");
        });
        // The flag is cleared before the expectation so the file can still be removed afterwards.
        std::system(("chattr -i '" + path + "'").c_str());
        // Either the open or the delete may fail, so both codes are accepted.
        EXPECT_TRUE(error == kReadOnly || error == kCannotOpen) << error;
    }
}

TEST(Database, TheWorkspaceCountsAndClosesEveryDatabase) {
    testing::TempDir dir;
    // Counting from before keeps the check to the databases opened here.
    const int before = Database::openCount();
    auto a = Database::create(dir.file("a.db"));
    auto b = Database::create(dir.file("b.db"));
    // Opening a file that is already open adds a handle of its own, so three are counted.
    auto again = Database::open(dir.file("a.db"));
    EXPECT_EQ(Database::openCount(), before + 3);
    b->close();
    EXPECT_EQ(Database::openCount(), before + 2);
    // The lambda runs at once, so only the recordset outlives the table setup.
    auto rs = [&] {
        a->execute("create table t (x LONG)");
        return a->openRecordset("select * from t");
    }();
    // closeAll closes even the handles still held by variables here.
    Database::closeAll();
    EXPECT_EQ(Database::openCount(), 0);
    EXPECT_FALSE(a->isOpen());
    // Recordsets and handles left over after closeAll raise kClosed when used.
    EXPECT_EQ(errorOf([&] { rs->eof(); }), kClosed);
    EXPECT_EQ(errorOf([&] { again->execute("delete from t"); }), kClosed);
}

}  // namespace
}  // namespace dbaccess
