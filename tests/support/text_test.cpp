/*
 * Tests of the UTF-8 text helpers. Lengths and positions count characters rather than bytes, and
 * positions start at 1. The case, accent and comparison functions handle Spanish letters and leave
 * other bytes as they are.
 */
#include "support/text.h"

#include <gtest/gtest.h>

namespace support {
namespace {

TEST(Text, CountsCharactersNotBytes) {
    EXPECT_EQ(charLength(""), 0u);
    EXPECT_EQ(charLength("abc"), 3u);
    EXPECT_EQ(charLength("año"), 3u);
    EXPECT_EQ(charLength("€5"), 2u);
    // The literal is split because "\xFFb" would be read as a single hex escape, b being a hex
    // digit.
    EXPECT_EQ(charLength("a\xFF"
                         "b"),
              3u);  // a malformed byte counts as one character
}

TEST(Text, MidLeftRightByCharacters) {
    // Columns of a data line: "ÑANDÚ" occupies 1-5 although it takes 7 bytes.
    const std::string line = "ÑANDÚ 12,50€X";
    // The line has 13 characters, so {12, 9} gets only the two that remain ("€X"), while starts of
    // 14 or 99 lie past the end and give "".
    static const struct {
        std::size_t start, count;
        const char* expected;
    } mids[] = {
        {1, 5, "ÑANDÚ"}, {5, 1, "Ú"}, {7, 5, "12,50"}, {12, 1, "€"}, {12, 9, "€X"},
        {14, 1, ""},     {99, 3, ""}, {1, 0, ""},      {13, 1, "X"},
    };
    for (const auto& m : mids) {
        EXPECT_EQ(mid(line, m.start, m.count), m.expected) << m.start << "," << m.count;
    }
    // Without a count, mid runs to the end of the line.
    EXPECT_EQ(mid(line, 7), "12,50€X");
    EXPECT_EQ(left(line, 2), "ÑA");
    EXPECT_EQ(left(line, 50), line);
    EXPECT_EQ(right(line, 2), "€X");
    EXPECT_EQ(right(line, 0), "");
    EXPECT_EQ(right(line, 50), line);
}

TEST(Text, TrimRemovesSpacesOnly) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    // Only spaces are trimmed, so a leading tab stays.
    EXPECT_EQ(trim("\tx "), "\tx");
    EXPECT_EQ(trimLeft("  x  "), "x  ");
    EXPECT_EQ(trimRight("  x  "), "  x");
}

TEST(Text, CaseOfSpanishLetters) {
    EXPECT_EQ(toUpper("año señor ágil éxito índice ónix útil pingüino çedilla"),
              "AÑO SEÑOR ÁGIL ÉXITO ÍNDICE ÓNIX ÚTIL PINGÜINO ÇEDILLA");
    EXPECT_EQ(toLower("AÑO ÁÉÍÓÚÜ ÇÀ"), "año áéíóúü çà");
    // ß has no one-character upper case, and ÷, € and 1 are not letters.
    EXPECT_EQ(toUpper("ß÷ÿ€1"), "ß÷ÿ€1");  // no single upper case / not letters: kept
    EXPECT_EQ(toLower("×"), "×");
    EXPECT_EQ(toUpper("a\xFFz"), "A\xFFZ");  // malformed bytes pass through
}

TEST(Text, RemovesAccents) {
    EXPECT_EQ(removeAccents("Ñandú Pingüino Çà ÁÉÍÓÚ ÿ"), "Nandu Pinguino Ca AEIOU y");
    EXPECT_EQ(removeAccents("Æß€"), "Æß€");
}

TEST(Text, EqualsNoCase) {
    EXPECT_TRUE(equalsNoCase("FART.DAT", "fart.dat"));
    EXPECT_TRUE(equalsNoCase("Año.TXT", "AÑO.txt"));
    // Ignoring case does not ignore accents, so n and ñ still differ.
    EXPECT_FALSE(equalsNoCase("ano.txt", "año.txt"));
    EXPECT_FALSE(equalsNoCase("fart.da", "fart.dat"));
    // Malformed bytes compare by value, so 0xFF and 0xFE differ.
    EXPECT_FALSE(equalsNoCase("a\xFF", "a\xFE"));
}

}  // namespace
}  // namespace support
