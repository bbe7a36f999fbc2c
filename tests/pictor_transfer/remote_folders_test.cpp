/*
 * Tests for the folder paths used on a scale and for the check that only a plain dotted address is
 * put into a command.
 */
#include <gtest/gtest.h>

#include "pictor/transfer/remote_folders.h"

namespace pictor {
namespace {

// The slave's address loses its dots; category 2 adds items/, 5 adds Logos/, 1 nothing.
TEST(RemoteFoldersTest, ExportFoldersAreNamedAfterTheSlaveWithoutDots) {
    EXPECT_EQ(ExportFolder("192.168.10.11", 2),
              "/home/qvscale/Pictures/Clients/Export/1921681011/items/");
    EXPECT_EQ(ExportFolder("127.0.0.2", 1), "/home/qvscale/Pictures/Clients/Export/127002/");
    EXPECT_EQ(ExportFolder("127.0.0.2", 5), "/home/qvscale/Pictures/Clients/Export/127002/Logos/");
    EXPECT_EQ(NormalFolder(3), "/home/qvscale/Pictures/Vendors/");
}

// Exactly four groups of one to three digits, each at most 255, with nothing before, between or
// after, not even a trailing space.
TEST(RemoteFoldersTest, OnlyDottedAddressesMayGoIntoCommands) {
    for (const char* good : {"127.0.0.1", "192.168.010.011", "255.255.255.255", "0.0.0.0"})
        EXPECT_TRUE(IsDottedAddress(good)) << good;
    for (const char* bad : {"", "1.2.3", "1.2.3.4.", "1.2.3.4.5", "256.1.1.1", "1.2.3.4; rm -rf /",
                            "1.2.3.4 ", "1..3.4", "1.2.3.0004", "a.b.c.d", "$(reboot).1.1.1"})
        EXPECT_FALSE(IsDottedAddress(bad)) << bad;
}

}  // namespace
}  // namespace pictor
