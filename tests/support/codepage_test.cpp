/*
 * Tests how CodePage converts between a named code page's bytes and UTF-8 text. Strict decode
 * throws RuntimeError with the page name and byte offset, decodeLenient substitutes instead of
 * throwing, and encode writes one '?' for each character the page cannot hold. Windows-1252 and
 * UTF-8 are checked in both directions, and the IconvCodePage suite checks ISO-8859-1, CP850,
 * ASCII and an unknown name. The installation page comes from TESSEL_CODEPAGE and is read again
 * only when refreshInstallation is called, with EnvGuard restoring the variable afterwards.
 */
#include "support/codepage.h"

#include <gtest/gtest.h>

#include "locale_guard.h"
#include "support/runtime_error.h"

namespace support {
namespace {

using testing::EnvGuard;

// Every byte of Windows-1252 but the five undefined ones.
std::string allDefined1252Bytes() {
    std::string bytes;
    // Yields 251 bytes, from 0x00 to 0xFF in order with the five undefined ones left out, so one
    // round trip covers every defined byte at once.
    for (int b = 0; b < 256; ++b) {
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) {
            bytes += static_cast<char>(b);
        }
    }
    return bytes;
}

TEST(Windows1252, DecodesAndEncodesTheSpanishAndHighCharacters) {
    // Each case is checked in both directions, so every pair must map exactly: decode(bytes)
    // equals utf8 and encode(utf8) equals bytes.
    const CodePage cp = CodePage::named("Windows-1252");
    static const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"A\xD1O \xE1\xE9\xED\xF3\xFA\xFC", "AÑO áéíóúü"},
        {"\x80 \x99 \x9F \x8A", "€ ™ Ÿ Š"},
        {"\x93quoted\x94 \x85", "\u201Cquoted\u201D …"},
        {"\xA0\xBF\xFF", "\u00A0¿ÿ"},
        {"", ""},
    };
    // The empty pair checks that both directions return an empty string instead of throwing.
    for (const auto& c : cases) {
        EXPECT_EQ(cp.decode(c.bytes), c.utf8);
        EXPECT_EQ(cp.encode(c.utf8), c.bytes);
    }
    // If any defined byte decodes to a character that encodes to a different byte, this round trip
    // fails.
    const std::string all = allDefined1252Bytes();
    EXPECT_EQ(cp.encode(cp.decode(all)), all);
}

// ASCII is copied in runs checked eight bytes at a time: a high character at any place of a
// long line, and an undefined byte past the first word, must come out as byte by byte.
TEST(Windows1252, HighCharactersAtEveryPlaceOfAnAsciiLine) {
    const CodePage cp = CodePage::named("Windows-1252");
    // There are 27 ASCII characters, more than three 8-byte words, so the inserted byte falls
    // inside the first word, a middle word, the short tail and finally at the very end (at == 27).
    const std::string ascii = "0123456789abcdefghijklmnopq";
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        // The trailing 0x80 puts a second high byte after the ASCII run every time, so the copy
        // must go back to the byte-by-byte path after each run.
        const std::string bytes = ascii.substr(0, at) + "\xD1" + ascii.substr(at) + "\x80";
        const std::string utf8 = ascii.substr(0, at) + "Ñ" + ascii.substr(at) + "€";
        EXPECT_EQ(cp.decode(bytes), utf8) << at;
        EXPECT_EQ(cp.encode(utf8), bytes) << at;
        try {
            // 0x81 is undefined, and the offset in the error must equal the count of ASCII bytes
            // before it, e.g. offset 9 when at is 9.
            cp.decode(ascii.substr(0, at) + "\x81" + ascii.substr(at));
            ADD_FAILURE() << "no error at " << at;
        } catch (const RuntimeError& e) {
            EXPECT_NE(e.description().find("offset " + std::to_string(at)), std::string::npos)
                << e.description();
        }
    }
}

TEST(Windows1252, StrictDecodeRefusesTheUndefinedBytes) {
    // The alias cp1252 must reach the same page, because the error text is still expected to say
    // Windows-1252.
    const CodePage cp = CodePage::named("cp1252");
    for (char bad : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        // The bad byte sits at index 2 after "ab", hence the expected offset 2.
        std::string bytes = std::string("ab") + bad + "c";
        try {
            cp.decode(bytes);
            ADD_FAILURE() << "no error for byte " << int(static_cast<unsigned char>(bad));
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), kErrInvalidArgument);
            EXPECT_NE(e.description().find("Windows-1252"), std::string::npos) << e.description();
            EXPECT_NE(e.description().find("offset 2"), std::string::npos) << e.description();
        }
        // Lenient: the C1 control of the same number, which encodes back to the same byte.
        std::string lenient = cp.decodeLenient(bytes);
        // "ab" (2 bytes), a C1 control in UTF-8 (2 bytes) and "c" (1 byte) add up to 5.
        EXPECT_EQ(lenient.size(), 5u);
        EXPECT_EQ(cp.encode(lenient), bytes);
    }
}

TEST(Windows1252, UnrepresentableCharactersBecomeQuestionMarks) {
    const CodePage cp = CodePage::named("Windows-1252");
    // U+0100, U+4E2D and the emoji take 2, 3 and 4 UTF-8 bytes, yet each gives a single '?', so
    // encode counts characters, not bytes.
    EXPECT_EQ(cp.encode("a\u0100b\u4E2Dc😀d"), "a?b?c?d");  // one '?' per character
    EXPECT_EQ(cp.encode("a\xFF\xC3z"), "a??z");            // malformed UTF-8 input
    // Byte 0x80 exists but decodes to €, so U+0080 has no byte of its own: encode goes by the
    // character, not by its number.
    EXPECT_EQ(cp.encode("\u0080"), "?");                   // a C1 control with a real byte
}

TEST(Utf8CodePage, StrictAndLenientDecode) {
    const CodePage cp = CodePage::named("utf-8");
    // For this page, decoding only checks the input, so valid text comes back unchanged.
    EXPECT_TRUE(cp.isUtf8());
    EXPECT_EQ(cp.decode("Ñandú €"), "Ñandú €");
    static const char* malformed[] = {
        "a\xFF",         "a\xC3",          // invalid byte, truncated sequence
        "a\xC0\xAF",     "a\xE0\x80\xAF",  // overlong forms
        "a\xED\xA0\x80", "a\xF4\x90\x80\x80",
        "a\x80",  // surrogate, > U+10FFFF, stray
    };
    // Each malformed input starts with 'a', so the lenient result can be checked both for keeping
    // the valid prefix and for holding U+FFFD where the bad bytes were.
    for (const char* bytes : malformed) {
        EXPECT_THROW(cp.decode(bytes), RuntimeError) << bytes;
        std::string lenient = cp.decodeLenient(bytes);
        EXPECT_EQ(lenient.substr(0, 1), "a");
        EXPECT_NE(lenient.find("\uFFFD"), std::string::npos);
        // Decoding the lenient output strictly shows that the substitution leaves only well-formed
        // UTF-8.
        EXPECT_EQ(CodePage::named("UTF-8").decode(lenient), lenient);  // now valid
    }
    try {
        cp.decode("ok\xFF");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("UTF-8"), std::string::npos) << e.description();
    }
    // Encoding to UTF-8 also replaces the invalid 0xFF with '?' instead of copying it through.
    EXPECT_EQ(cp.encode("x\xFFy"), "x?y");
}

TEST(IconvCodePage, Latin1AndOthers) {
    const CodePage latin1 = CodePage::named("ISO-8859-1");
    // In ISO-8859-1 every byte is the code point of the same number, so 0x80 gives the C1 control
    // U+0080 where Windows-1252 gives €.
    EXPECT_EQ(latin1.decode("A\xD1O \x80"), "AÑO \u0080");
    EXPECT_EQ(latin1.encode("AÑO €z"), "A\xD1O ?z");
    const CodePage dos = CodePage::named("CP850");
    // CP850 holds Ñ and ñ at bytes other than 0xD1, so this checks that the name selects its own
    // table.
    EXPECT_EQ(dos.decode("\xA5"), "Ñ");
    EXPECT_EQ(dos.encode("ñ"), "\xA4");

    const CodePage ascii = CodePage::named("ASCII");
    // 0xE9 is above 0x7F and so not ASCII: strict decoding throws, and lenient decoding puts one
    // U+FFFD in its place and keeps the 'c' after it.
    EXPECT_THROW(ascii.decode("ab\xE9"), RuntimeError);
    EXPECT_EQ(ascii.decodeLenient("ab\xE9"
                                  "c"),
              "ab\uFFFDc");

    // 5000 ASCII bytes plus 0xF1, which decodes to two UTF-8 bytes: 5000 + 2 = 5002.
    std::string big(5000, 'x');
    big += "\xF1";
    EXPECT_EQ(latin1.decode(big).size(), 5002u);  // longer than one conversion chunk
}

TEST(IconvCodePage, UnknownNameIsAClearError) {
    try {
        // named throws at lookup, and the message must include the name that was asked for.
        CodePage::named("NO-SUCH-CODEPAGE");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrInvalidArgument);
        EXPECT_NE(e.description().find("NO-SUCH-CODEPAGE"), std::string::npos);
    }
}

TEST(InstallationCodePage, FromTheEnvironment) {
    // EnvGuard restores TESSEL_CODEPAGE when the test ends, and the final unset and refresh leave
    // the installation page back at its default for later tests.
    EnvGuard env;
    static const struct {
        const char* variable;
        const char* expected;
    } cases[] = {{nullptr, "Windows-1252"},
                 {"", "Windows-1252"},
                 {"UTF-8", "UTF-8"},
                 {"ISO-8859-1", "ISO-8859-1"}};
    for (const auto& c : cases) {
        // A nullptr unsets the variable; both unset and empty fall back to Windows-1252.
        env.set("TESSEL_CODEPAGE", c.variable);
        // refreshInstallation is called after each change so that installation() reflects the new
        // value.
        CodePage::refreshInstallation();
        EXPECT_EQ(CodePage::installation().name(), c.expected);
    }
    env.set("TESSEL_CODEPAGE", "BOGUS-PAGE");
    CodePage::refreshInstallation();
    // A bad name is not reported by refreshInstallation but by the next installation() call.
    EXPECT_THROW(CodePage::installation(), RuntimeError);
    env.set("TESSEL_CODEPAGE", nullptr);
    CodePage::refreshInstallation();
}

}  // namespace
}  // namespace support
