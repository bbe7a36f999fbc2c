/*
 * Tests LineReader and LineWriter on files in a TempFolder. LineReader returns one decoded line
 * per next call, ends lines at LF or CRLF, drops a UTF-8 byte order mark at the start of the file,
 * and names the file, line and page in its errors. After a strict decoding error it can still read
 * on. LineWriter encodes each line in its code page, ends it with CRLF, either truncates or
 * appends, and reports write failures as RuntimeError numbers.
 */
#include "support/line_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/runtime_error.h"
#include "temp_folder.h"

namespace support {
namespace {

using testing::TempFolder;

// This is built during static initialisation, so CodePage::named must work before main.
const CodePage kWin = CodePage::named("Windows-1252");

std::vector<std::string> readAll(const std::filesystem::path& path, const CodePage& cp = kWin,
                                 LineReader::Decoding decoding = LineReader::Decoding::Strict) {
    // Reads to the end and then checks that lineNumber equals the count of lines returned.
    LineReader reader(path, cp, decoding);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line))
        lines.push_back(line);
    EXPECT_EQ(reader.lineNumber(), lines.size());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, AcceptsCrLfLfAndAnUnendedLastLine) {
    TempFolder tmp;
    static const struct {
        const char* bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\r\n\nb", {"a", "", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"x\ry\r\n", {"x\ry"}},  // a lone CR is data
        {"\xD1"
         "and\xFA\r\n\x80",
         {"Ñandú", "€"}},
    };
    // Each case rewrites in.dat. A final CRLF ends the last line without adding an empty one, a
    // lone CRLF is one empty line, and an empty file has no lines.
    for (const auto& c : cases) {
        auto file = tmp.write("in.dat", c.bytes);
        EXPECT_EQ(readAll(file), c.lines) << c.bytes;
    }
}

TEST(LineReader, LinesLongerThanTheBufferAndManyLines) {
    TempFolder tmp;
    // The 200000-byte line must come back whole, and the total is first + long + last + 20000 =
    // 20003 lines.
    std::string longLine(200000, 'z');
    std::string bytes = "first\r\n" + longLine + "\r\nlast";
    for (int i = 0; i < 20000; ++i)
        bytes += "\r\nline " + std::to_string(i);
    auto lines = readAll(tmp.write("big.dat", bytes));
    ASSERT_EQ(lines.size(), 20003u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "last");
    EXPECT_EQ(lines.back(), "line 19999");
}

TEST(LineReader, StrictDecodingNamesTheLineAndCanGoOn) {
    TempFolder tmp;
    // 0x81 is undefined in Windows-1252, so the second line fails strict decoding.
    auto file = tmp.write("bad.dat", "ok\r\nbad\x81\r\nafter\r\n");
    LineReader reader(file, kWin);
    std::string line;
    ASSERT_TRUE(reader.next(line));
    try {
        reader.next(line);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("line 2"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("Windows-1252"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("bad.dat"), std::string::npos) << e.description();
    }
    // After the error the reader goes on with the next line, so the bad line is not read again.
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "after");
    // Lenient decoding turns 0x81 into U+0081.
    EXPECT_EQ(readAll(file, kWin, LineReader::Decoding::Lenient)[1], "bad\u0081");
}

TEST(LineReader, DropsAUtf8ByteOrderMark) {
    TempFolder tmp;
    // Only the mark at the very start of the file is dropped; the one starting the second line
    // stays as U+FEFF.
    auto file = tmp.write("bom.txt", "\xEF\xBB\xBFÑ\r\n\xEF\xBB\xBFx");
    EXPECT_EQ(readAll(file, CodePage::named("UTF-8")), (Lines{"Ñ", "\uFEFFx"}));
}

TEST(LineReader, MissingFileIsError53) {
    TempFolder tmp;
    try {
        // The constructor opens the file, so a missing file throws before any next call.
        LineReader reader(tmp / "missing.dat", kWin);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrFileNotFound);
        EXPECT_NE(e.description().find("missing.dat"), std::string::npos);
    }
    try {
        // A folder exists but cannot be read as a file, which gives kErrPathFileAccess instead of
        // kErrFileNotFound.
        LineReader reader(tmp.path(), kWin);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrPathFileAccess);
    }
}

TEST(LineWriter, WritesCrLfInTheCodePage) {
    TempFolder tmp;
    {
        // The inner scope ends the writer before the file is read back.
        LineWriter writer(tmp / "out.txt", LineWriter::Mode::Truncate, kWin);
        writer.writeLine("Ñandú €");
        // write adds no line end, so this text and the next line share one line, and 中 has no
        // Windows-1252 byte, so it becomes '?'.
        writer.write("no end ");
        writer.writeLine("中");
        writer.writeLine("");
    }
    EXPECT_EQ(tmp.read("out.txt"),
              "\xD1"
              "and\xFA \x80\r\nno end ?\r\n\r\n");
    // Reading back with the same page returns the text again, except for the '?'.
    EXPECT_EQ(readAll(tmp / "out.txt"), (Lines{"Ñandú €", "no end ?", ""}));
}

TEST(LineWriter, TruncatesOrAppends) {
    TempFolder tmp;
    tmp.write("log.txt", "old\r\n");
    // appendLine adds to the end of an existing file and creates a missing one.
    appendLine(tmp / "log.txt", "one", kWin);
    appendLine(tmp / "log.txt", "two", kWin);
    EXPECT_EQ(tmp.read("log.txt"), "old\r\none\r\ntwo\r\n");
    appendLine(tmp / "new.txt", "created", kWin);
    EXPECT_EQ(tmp.read("new.txt"), "created\r\n");
    // A temporary writer whose Truncate mode empties the file first.
    LineWriter(tmp / "log.txt", LineWriter::Mode::Truncate, kWin).writeLine("fresh");
    EXPECT_EQ(tmp.read("log.txt"), "fresh\r\n");
}

TEST(LineWriter, ErrorsAreReported) {
    TempFolder tmp;
    try {
        LineWriter writer(tmp / "no_folder" / "x.txt", LineWriter::Mode::Truncate, kWin);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrPathFileAccess);
        EXPECT_NE(e.description().find("x.txt"), std::string::npos);
    }
    // A full device: the loss must not pass silently at close.
    if (access("/dev/full", W_OK) == 0) {
        LineWriter writer("/dev/full", LineWriter::Mode::Truncate, kWin);
        writer.writeLine("lost");
        try {
            // writeLine did not throw, so the lost write must surface at close as kErrDeviceIo.
            writer.close();
            FAIL();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), kErrDeviceIo);
        }
        // Once closed, the writer refuses further writes.
        EXPECT_THROW(writer.writeLine("after close"), RuntimeError);
    }
}

}  // namespace
}  // namespace support
