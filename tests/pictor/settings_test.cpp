/*
 * Tests for the converter's settings. SizeTable starts from built-in sizes and overwrites entries
 * from the lines of cfgconvert.cfg; convert.cfg holds the transfer settings as four CR LF lines;
 * the store list comes from t<number>/ser.cfg files; ParseCommandLine reads the category and
 * optional settings from fixed positions of the job text. Each fixture test writes its files into
 * a fresh program folder.
 */
#include <gtest/gtest.h>

#include "pictor/command_line.h"
#include "pictor/convert_cfg.h"
#include "pictor/size_table.h"
#include "pictor/store_list.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

using test::ReadBytes;
using test::WriteLines;

class SettingsTest : public test::PictorTest {};

// The built-in entries are 800, 347, six times 90, 432, 100, 460, 347. A line is read as a leading
// number: " 480x" gives 480 and "1,5" gives 1, while an empty or non-numeric line gives 0; halves
// round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Only the first ten lines count, so
// 11 and 12 leave 460 and 347, and 99999 leaves the built-in 800.
TEST_F(SettingsTest, SizeFileChangesOnlyTheEntriesItHas) {
    static const struct {
        std::vector<std::string> lines;
        std::array<int, 12> sizes;
    } kCases[] = {
        {{"1024"}, {1024, 347, 90, 90, 90, 90, 90, 90, 432, 100, 460, 347}},
        {{"640", " 480x", "", "abc", "2.5", "3.5", "-7", "8", "9", "10", "11", "12"},
         {640, 480, 0, 0, 2, 4, -7, 8, 9, 10, 460, 347}},
        {{"99999", "1,5"}, {800, 1, 90, 90, 90, 90, 90, 90, 432, 100, 460, 347}},
    };
    // The same file is rewritten for each case and read by a fresh table, so no case sees
    // another's values.
    for (const auto& c : kCases) {
        WriteLines(at("cfgconvert.cfg"), c.lines);
        SizeTable table;
        table.readCfgConvert(at("cfgconvert.cfg"));
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(table.entry(i), c.sizes[i]) << "entry " << i << " of " << c.lines[0];
        }
    }
}

// forCategory picks a pair of entries by category and by whether the large size is asked for; the
// results category and the unknown category 0 have no size.
TEST_F(SettingsTest, SizeOfEachCategory) {
    SizeTable table;
    EXPECT_EQ(table.forCategory(kCatPubli, true), (PictureSize{800, 347}));
    EXPECT_EQ(table.forCategory(kCatItems, false), (PictureSize{90, 90}));
    EXPECT_EQ(table.forCategory(kCatItems, true), (PictureSize{460, 347}));
    EXPECT_EQ(table.forCategory(kCatLogos, false), (PictureSize{432, 100}));
    EXPECT_EQ(table.forCategory(kCatResults, false), std::nullopt);
    EXPECT_EQ(table.forCategory(0, false), std::nullopt);
    EXPECT_EQ(CaptionWithSize("Publicidad", {1024, 347}), "Publicidad (1024x347)");
}

TEST_F(SettingsTest, ConvertCfgRoundTripInItsOwnFormat) {
    // The address is written exactly as given, trailing space included, and each number with a
    // space on each side; reading the file back gives equal settings.
    TransferSettings saved{"127.0.0.9 ", 1, 0, 1};
    WriteConvertCfg(at("convert.cfg"), saved);
    EXPECT_EQ(ReadBytes(at("convert.cfg")), "127.0.0.9 \r\n 1 \r\n 0 \r\n 1 \r\n");
    EXPECT_EQ(ReadConvertCfg(at("convert.cfg"), {}), saved);
}

// A missing file returns the defaults, a file cut short keeps the defaults for the lines it lacks,
// and spaces before a number are skipped.
TEST_F(SettingsTest, ConvertCfgReadsWhatItHas) {
    TransferSettings defaults{"127.0.0.1", 0, 1, 0};
    EXPECT_EQ(ReadConvertCfg(at("missing.cfg"), defaults), defaults);
    WriteLines(at("convert.cfg"), {"127.0.0.2", "1", "  0", "2"});
    EXPECT_EQ(ReadConvertCfg(at("convert.cfg"), defaults),
              (TransferSettings{"127.0.0.2", 1, 0, 0}));
    WriteLines(at("convert.cfg"), {"127.0.0.3", " 1 "});
    EXPECT_EQ(ReadConvertCfg(at("convert.cfg"), defaults),
              (TransferSettings{"127.0.0.3", 1, 1, 0}));
}

// Folder and file names match in any case. t05 is inactive, t07 lacks the flag line, t03 has no
// ser.cfg and t100 is left out although active; lines after the second are ignored. Entries are T
// plus two digits and the address, in store number order.
TEST_F(SettingsTest, StoreListTakesActiveStoresInNumberOrder) {
    WriteLines(at("t05/ser.cfg"), {"127.0.0.5", "0"});
    WriteLines(at("T02/SER.CFG"), {"127.0.0.2", " 1"});
    WriteLines(at("t07/ser.cfg"), {"127.0.0.7"});  // no line 2
    WriteLines(at("t99/ser.cfg"), {"127.0.0.99", "1", "more"});
    std::filesystem::create_directories(at("t03"));  // no ser.cfg
    WriteLines(at("t100/ser.cfg"), {"127.0.1.0", "1"});
    std::vector<std::string> entries;
    for (const Store& store : ReadStoreList(ProgramFolder(root())))
        entries.push_back(store.entry());
    EXPECT_EQ(entries, (std::vector<std::string>{"T02 - 127.0.0.2", "T99 - 127.0.0.99"}));
}

TEST(StoreList, AddressOfEntry) {
    // What follows the first " -" is taken, with spaces trimmed at both ends.
    EXPECT_EQ(AddressOfEntry("T03 - 10.0.3.20"), "10.0.3.20");
    EXPECT_EQ(AddressOfEntry("T03 -   127.0.0.1  "), "127.0.0.1");
    EXPECT_EQ(AddressOfEntry("T03 - a - b"), "a - b");  // the first " -" counts
    EXPECT_EQ(AddressOfEntry("Tñ3 - 127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(AddressOfEntry("xy127.0.0.1"), "127.0.0.1");  // no " -": from the third character
}

// The second character picks the category in either case, whatever the first is; characters 3 to 5
// are the three settings flags, a non-digit reading as 0 as in 1x1; the address follows with
// spaces trimmed.
TEST(CommandLine, ReadByPositions) {
    static const struct {
        const char* text;
        std::optional<int> category;
        std::optional<TransferSettings> settings;
        bool converts;
    } kCases[] = {
        {"/F", kCatFamilies, std::nullopt, true},
        {"/p", kCatPubli, std::nullopt, true},
        {"/A110127.0.0.1", kCatItems, TransferSettings{"127.0.0.1", 1, 1, 0}, false},
        {"/V011 127.0.0.1 ", kCatVendors, TransferSettings{"127.0.0.1", 0, 1, 1}, true},
        {"xP1x1127.0.0.5", kCatPubli, TransferSettings{"127.0.0.5", 1, 0, 1}, true},
        {"/F1101234567", kCatFamilies, std::nullopt, true},  // 12 characters: too short
        // Positions 3 to 5 of the trimmed text, the rest of the text as given.
        {"   /F110127.0.0.1", std::nullopt, TransferSettings{"110127.0.0.1", 1, 1, 0}, true},
        {"/X", std::nullopt, std::nullopt, true},
        {"--help", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : kCases) {
        CommandLine commandLine = ParseCommandLine(c.text);
        EXPECT_EQ(commandLine.category, c.category) << c.text;
        EXPECT_EQ(commandLine.settings, c.settings) << c.text;
        // Of these cases only the items job converts without transferring.
        EXPECT_EQ(commandLine.convertsAndTransfers(), c.converts) << c.text;
    }
    // A lowercase letter works here too; logos have no source folder to empty.
    EXPECT_EQ(SourceFolderToEmpty(ParseCommandLine("/a")), "\\items");
    EXPECT_EQ(SourceFolderToEmpty(ParseCommandLine("/L")), std::nullopt);
}

}  // namespace
}  // namespace pictor
