/*
 * Runs the ODBC wrapper classes against a MariaDB server that is started once for the whole suite,
 * with database t, table items and a user u granted on it. Each test builds its Connection from
 * the fixture's Environment and a driver connection string. It then drives a Statement through
 * execute and fetch, reading columns by 1-based number as optional text. Failures surface as Error
 * objects that carry a number, a SQLSTATE and a description.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/mariadb_server.h"
#include "odbc/connection.h"
#include "odbc/diagnostics.h"
#include "odbc/environment.h"
#include "odbc/statement.h"

namespace odbc {
namespace {

class OdbcTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<tessel::fixtures::MariaDbServer>();
        server_->execute(
            "create database t; create table t.items (id int, name text, note varchar(10));"
            "create user 'u'@'%' identified by 'p'; grant all on t.* to 'u'@'%';");
    }
    static void TearDownTestSuite() { server_.reset(); }

    // The password is a parameter so a test can build a string that the server rejects.
    static std::string ConnectionString(std::string_view password = "p") {
        return "DRIVER={MySQL ODBC 5.1 Driver}; SERVER=127.0.0.1; Port=" +
               std::to_string(server_->port()) +
               "; DATABASE=t; UID=u; PWD=" + std::string(password) + "; OPTION=3";
    }

    static std::unique_ptr<tessel::fixtures::MariaDbServer> server_;
    Environment environment_;
};

std::unique_ptr<tessel::fixtures::MariaDbServer> OdbcTest::server_;

TEST_F(OdbcTest, ReadsTextsOfAnyLengthNullsAndColumnsByName) {
    std::string longText(5000, 'a');
    longText[1023] = 'b';  // at the end of the first piece read
    longText.back() = 'z';
    server_->execute("delete from t.items; insert into t.items values (1,'" + longText +
                     "',NULL),(2,'',NULL);");
    Connection connection(environment_, ConnectionString());
    Statement statement(connection);
    statement.execute("select * from items order by id");
    EXPECT_EQ(statement.columnNames(), (std::vector<std::string>{"id", "name", "note"}));
    // Column numbers are 1-based and looked up without regard to case. 0 means there is no such
    // column.
    EXPECT_EQ(statement.columnNumber("NAME"), 2);
    EXPECT_EQ(statement.columnNumber("missing"), 0);
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(statement.text(1), "1");
    EXPECT_EQ(statement.text(2), longText);
    // A Null column gives std::nullopt, whereas the empty text in row 2 gives "".
    EXPECT_EQ(statement.text(3), std::nullopt);
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(statement.text(2), "");
    EXPECT_FALSE(statement.fetch());

    statement.execute("select count(*) from items");  // the earlier result is closed first
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(statement.text(1), "2");
}

TEST_F(OdbcTest, FailuresCarryTheCallAndTheDiagnostics) {
    try {
        Connection refused(environment_, ConnectionString("wrong"));
        FAIL() << "a wrong password was accepted";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), kErrOdbcCallFailed);
        EXPECT_EQ(error.sqlState(), "28000");
        // rfind(prefix, 0) == 0 checks that the description starts with the failing call and its
        // bracketed state.
        EXPECT_EQ(error.description().rfind("SQLDriverConnect failed: [28000] ", 0), 0u)
            << error.description();
    }
    Connection connection(environment_, ConnectionString());
    Statement statement(connection);
    try {
        statement.execute("select * from nowhere");
        FAIL() << "a missing table was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.sqlState(), "42S02");
        EXPECT_NE(error.description().find("nowhere"), std::string::npos) << error.description();
    }
    // An unknown driver also throws Error, here from a temporary Connection.
    EXPECT_THROW(Connection(environment_, "DRIVER={No Such Driver}"), Error);
}

}  // namespace
}  // namespace odbc
