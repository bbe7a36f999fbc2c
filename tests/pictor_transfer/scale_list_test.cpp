/*
 * Tests for the store database: the ODBC connection string, the scale addresses read through it,
 * and the failure raised when the server is down.
 */
#include <gtest/gtest.h>

#include "pictor/transfer/scale_list.h"
#include "servers.h"
#include "support/runtime_error.h"

namespace pictor {
namespace {

// The address goes in as typed, leading zeros kept, among fixed driver, port, database and account
// fields.
TEST(ConnectionStringTest, IsBuiltFromTheAddressAsTyped) {
    // The text is formatted only; nothing connects to it.
    const std::string esperada =
        "DRIVER={MySQL ODBC 5.1 Driver}; SERVER=192.168.000.050; Port=3306; "  // never sent
        "DATABASE=mbd; UID=nvkMaster; PWD=doziza; OPTION=3";
    EXPECT_EQ(ConnectionString("192.168.000.050", "3306"), esperada);
}

// Rows come back ordered by counter, then number; an empty address and the text NULL are left out,
// and Close leaves the database no longer open.
TEST(ScaleListTest, ReadsTheAddressesInCounterAndNumberOrderLeavingOutEmptyOnes) {
    test::SetScales({{2, 1, "127.0.0.4"},
                     {1, 2, "127.0.0.3"},
                     {1, 1, "127.0.0.2"},
                     {1, 3, ""},
                     {1, 4, "NULL"}});
    StoreDatabase database("127.0.0.1");
    ASSERT_TRUE(database.isOpen());
    EXPECT_EQ(database.ScaleAddresses(),
              (std::vector<std::string>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    database.Close();
    EXPECT_FALSE(database.isOpen());
}

TEST(ScaleListTest, AnAddressWithLeadingZerosReachesTheSameServer) {
    test::SetScales({{1, 1, "127.0.0.1"}});
    // The leading zeros stay in the connection text and still reach the loopback server.
    StoreDatabase database("127.000.000.001");
    EXPECT_EQ(database.ScaleAddresses(), std::vector<std::string>{"127.0.0.1"});
}

TEST(ScaleListTest, ADatabaseThatIsDownCannotBeOpened) {
    // The server is stopped only here and started again after the check, so later tests find it
    // up; the error names the ODBC call that failed.
    test::StoreServer().stop();
    try {
        StoreDatabase database("127.0.0.1");
        FAIL() << "opened a database that is down";
    } catch (const support::RuntimeError& error) {
        EXPECT_NE(error.description().find("SQLDriverConnect"), std::string::npos);
    }
    test::StoreServer().start();
}

}  // namespace
}  // namespace pictor
