/*
 * Tests the file helpers inside a TempFolder. findNoCase looks up one name in a folder without
 * regard to case, preferring the exact spelling and then the first match in name order.
 * resolveNoCase does the same for every component of a path. programFolder and moduleFolder find
 * the folder of the running program or of the module that holds a given address.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace support {
namespace {

using testing::TempFolder;

// A function of the test program itself, for the module look-up.
int functionOfTheProgram() {
    return 42;
}

TEST(FindNoCase, MatchesWithoutRegardToCase) {
    TempFolder tmp;
    tmp.write("SUPECO.SUP", "");
    tmp.write("Tiendamt.txt", "");
    // AÑO matches año but not ano, so case folding covers Ñ/ñ without removing accents.
    tmp.write("AÑO.dat", "");
    fs::create_directory(tmp / "Etc");
    static const struct {
        const char* asked;
        const char* found;  // nullptr: none
    } cases[] = {
        {"supeco.sup", "SUPECO.SUP"},
        {"SUPECO.SUP", "SUPECO.SUP"},
        {"TIENDAMT.TXT", "Tiendamt.txt"},
        {"año.DAT", "AÑO.dat"},
        {"etc", "Etc"},
        {"supeco", nullptr},
        {"ano.dat", nullptr},
        {"", nullptr},
        {"etc/x", nullptr},
    };
    for (const auto& c : cases) {
        // Only single entries of the folder are compared, so an empty name or a name containing a
        // slash never matches.
        auto found = findNoCase(tmp.path(), c.asked);
        if (c.found) {
            ASSERT_TRUE(found.has_value()) << c.asked;
            EXPECT_EQ(*found, tmp / c.found);
        } else {
            EXPECT_FALSE(found.has_value()) << c.asked << " -> " << found->string();
        }
        EXPECT_EQ(existsNoCase(tmp.path(), c.asked), c.found != nullptr) << c.asked;
    }
    // A folder that does not exist gives no match instead of an error.
    EXPECT_FALSE(findNoCase(tmp / "missing_folder", "x").has_value());
}

TEST(FindNoCase, ExactNameWinsThenNameOrder) {
    TempFolder tmp;
    tmp.write("hiper", "");
    tmp.write("HIPER", "");
    tmp.write("Hiper", "");
    EXPECT_EQ(findNoCase(tmp.path(), "Hiper"), tmp / "Hiper");
    // With no exact spelling present, HIPER comes first because uppercase letters sort before
    // lowercase ones.
    EXPECT_EQ(findNoCase(tmp.path(), "hIPER"), tmp / "HIPER");  // first in name order
}

TEST(ResolveNoCase, EveryComponent) {
    TempFolder tmp;
    fs::create_directories(tmp / "Etc" / "Sub");
    tmp.write("Etc/Sub/Articulo.BAL.fia", "");
    EXPECT_EQ(resolveNoCase(tmp / "etc" / "SUB" / "articulo.bal.fia"),
              tmp / "Etc" / "Sub" / "Articulo.BAL.fia");
    EXPECT_FALSE(resolveNoCase(tmp / "etc" / "nothing").has_value());

    // The working folder is restored before any assertion runs, so a failure cannot leave it
    // changed; the result stays relative but keeps the spelling found on disk.
    auto old = fs::current_path();
    fs::current_path(tmp.path());
    auto relative = resolveNoCase("ETC/sub");
    fs::current_path(old);
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(*relative, fs::path("Etc/Sub"));
}

TEST(ModuleFolders, ProgramAndSharedLibrary) {
    fs::path program = programFolder();
    // support_tests is this test program, so the folder must contain it.
    EXPECT_TRUE(fs::exists(program / "support_tests")) << program;
    static int marker;
    EXPECT_EQ(moduleFolder(reinterpret_cast<const void*>(&functionOfTheProgram)), program);
    // The address of a static variable works as well as the address of a function.
    EXPECT_EQ(moduleFolder(&marker), program);
    // A function of the C library lives in a shared library of its own folder.
    fs::path libc = moduleFolder(reinterpret_cast<const void*>(&std::fopen));
    EXPECT_NE(libc, program);
    bool hasLibc = false;
    for (const auto& entry : fs::directory_iterator(libc)) {
        // starts_with also accepts versioned names such as libc.so.6.
        hasLibc = hasLibc || entry.path().filename().string().starts_with("libc.so");
    }
    EXPECT_TRUE(hasLibc) << libc;
}

}  // namespace
}  // namespace support
