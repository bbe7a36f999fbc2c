// The parsers and texts of the archiver that the program tests cannot pin down case by case.
#include <gtest/gtest.h>

#include "schema/schema.h"
#include "support/runtime_error.h"
#include "tallyshift/archive_tables.h"
#include "tallyshift/handoff.h"
#include "tallyshift/history_tables.h"
#include "tallyshift/move_history.h"
#include "tallyshift/settings.h"

namespace tallyshift {
namespace {

using Values = std::vector<std::string>;

// Commas and any line break (CRLF, LF or CR) separate values. Surrounding spaces are trimmed, and
// a quoted value keeps its commas. Text after a closing quote is dropped up to the next separator.
// An empty place between separators gives "", but one final line break adds nothing, and empty
// text gives no values.
TEST(TallyshiftSplitSettingValues, SeparatesByCommasAndLineBreaks) {
    const struct {
        const char* text;
        Values values;
    } cases[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"  12 , x y \r\n", {"12", "x y"}},
        {"\"a, b\",\"\"\r\n\"c\" junk,d", {"a, b", "", "c", "d"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"#TRUE#,-1", {"#TRUE#", "-1"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitSettingValues(c.text), c.values) << c.text;
    }
}

// Only these spellings are read. Any other text, including empty text, must throw
// kErrTypeMismatch; ADD_FAILURE records a call that returned instead.
TEST(TallyshiftSettingToBool, ReadsTheFormsTheApplicationWrites) {
    for (const char* yes : {"True", "TRUE", "#TRUE#", "-1", "1"})
        EXPECT_TRUE(settingToBool(yes));
    for (const char* no : {"False", "false", "#FALSE#", "0"})
        EXPECT_FALSE(settingToBool(no));
    for (const char* bad : {"", "si", "yes"}) {
        try {
            settingToBool(bad);
            ADD_FAILURE() << bad;
        } catch (const support::RuntimeError& e) {
            EXPECT_EQ(e.number(), support::kErrTypeMismatch);
        }
    }
}

TEST(TallyshiftParseHandoff, NeedsSevenLines) {
    // Lines may end in CRLF, LF or CR, so "\r\r\n" leaves an empty fourth line, which is the
    // reserved one. The user level is the seventh line. Six lines throw error 62, with or without
    // a final break, and so does empty text.
    const Handoff h = parseHandoff("C:\\d\\v.mdb\r\nC:\\t.ini\nProcSiOsi\r\r\nY\nana\n3");
    EXPECT_EQ(h.workingDatabase, "C:\\d\\v.mdb");
    EXPECT_EQ(h.settingsFile, "C:\\t.ini");
    EXPECT_EQ(h.job, "ProcSiOsi");
    EXPECT_EQ(h.reserved, "");
    EXPECT_EQ(h.userLevel, "3");
    for (const char* shortText : {"1\n2\n3\n4\n5\n6\n", "", "1\r\n2\r\n3\r\n4\r\n5\r\n6"}) {
        try {
            parseHandoff(shortText);
            ADD_FAILURE() << shortText;
        } catch (const support::RuntimeError& e) {
            EXPECT_EQ(e.number(), 62);
        }
    }
}

TEST(TallyshiftSelectionQuery, IsTheTextTheApplicationLogs) {
    const support::DateTime lower{2000, 1, 1}, upper{2026, 11, 30};
    // With cattle on there are nine tables: index 0 is cabecera, index 7 is cliente with no date
    // condition, and index 8 is GTVacuno with its different spacing. Without cattle, the eight
    // steps run from 0 to 10 with gaps.
    const auto tables = historyTables(true);
    ASSERT_EQ(tables.size(), 9u);
    EXPECT_EQ(selectionQuery(tables[0], lower, upper),
              "SELECT * FROM cabecera WHERE D_FECHA >= #01/01/2000# AND D_FECHA <= #11/30/2026# "
              "ORDER BY D_FECHA");
    EXPECT_EQ(selectionQuery(tables[7], lower, upper), "SELECT * FROM cliente");
    EXPECT_EQ(selectionQuery(tables[8], lower, upper),
              "SELECT * FROM GTVacuno WHERE FECHA>= #01/01/2000# AND FECHA<= #11/30/2026# "
              "ORDER BY FECHA");
    std::vector<int> steps;
    for (const auto& t : historyTables(false))
        steps.push_back(t.step);
    EXPECT_EQ(steps, (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 10}));
}

TEST(TallyshiftUpperLimit, KeepsTheDaysAcrossMonthsAndYears) {
    // The time of day is dropped. One day before 1 Mar 2026 is 28 Feb, and 15 days before 10 Jan
    // 2026 is 26 Dec 2025. With true the day itself is kept whatever the count, and a negative
    // count moves forward, so -2 from 10 Jan gives 12 Jan.
    EXPECT_EQ(upperLimit({2026, 3, 1, 15, 30}, false, 1), (support::DateTime{2026, 2, 28}));
    EXPECT_EQ(upperLimit({2026, 1, 10}, false, 15), (support::DateTime{2025, 12, 26}));
    EXPECT_EQ(upperLimit({2026, 1, 10, 9}, true, 15), (support::DateTime{2026, 1, 10}));
    EXPECT_EQ(upperLimit({2026, 1, 10}, false, -2), (support::DateTime{2026, 1, 12}));
}

TEST(TallyshiftYyyymmOf, ReadsDatesAndDateTexts) {
    // A date value, a yyyy-mm-dd text and a dd/mm/yyyy text each give the year and month. An
    // impossible day, a text that is not a date and an empty value all throw.
    EXPECT_EQ(yyyymmOf(dbaccess::Value(support::DateTime{2026, 11, 3, 10})), "202611");
    EXPECT_EQ(yyyymmOf(dbaccess::Value("2025-02-28")), "202502");
    EXPECT_EQ(yyyymmOf(dbaccess::Value("03/11/2025")), "202511");
    EXPECT_THROW(yyyymmOf(dbaccess::Value("31/02/2025")), support::RuntimeError);
    EXPECT_THROW(yyyymmOf(dbaccess::Value("tomorrow")), support::RuntimeError);
    EXPECT_THROW(yyyymmOf(dbaccess::Value()), support::RuntimeError);
}

// The archiver copies by the archive's field names: each must exist in the working table.
TEST(TallyshiftArchiveTables, AgreeWithTheManagementSchema) {
    // Both lists must agree table by table and field by field in name, type and text size. A size
    // of 0 counts as 255, so either spelling of the default width passes.
    for (bool cattle : {false, true}) {
        const auto ours = archiveTables(cattle);
        const auto theirs = schema::archiveTables(cattle);
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].fields.size(), theirs[i].fields.size()) << ours[i].name;
            for (std::size_t f = 0; f < ours[i].fields.size(); ++f) {
                EXPECT_EQ(ours[i].fields[f].name, theirs[i].fields[f].name);
                EXPECT_EQ(ours[i].fields[f].type, theirs[i].fields[f].type)
                    << ours[i].fields[f].name;
                auto textSize = [](const dbaccess::FieldDef& d) {
                    return d.size == 0 ? 255 : d.size;
                };
                EXPECT_EQ(textSize(ours[i].fields[f]), textSize(theirs[i].fields[f]))
                    << ours[i].fields[f].name;
            }
        }
    }
    // Fixed field counts pin the lists, so a field dropped from both would still be caught.
    EXPECT_EQ(archiveTables(true)[7].fields.size(), 12u);
    EXPECT_EQ(archiveTables(false)[0].fields.size(), 48u);
    EXPECT_EQ(archiveTables(false)[1].fields.size(), 35u);
}

}  // namespace
}  // namespace tallyshift
