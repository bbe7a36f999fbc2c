#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/codepage.h"

namespace support {

// Reads a text file line by line, buffered, never holding the whole file, and hands out each
// line decoded to UTF-8. Lines may end with CR LF or LF; a last line without an ending is still
// a line; the ending is not part of the line. (A lone CR inside a line is kept.)
class LineReader {
  public:
    enum class Decoding { Strict, Lenient };

    // Opens `path`. Throws RuntimeError kErrFileNotFound (53) when it does not exist and
    // kErrPathFileAccess (75) when it cannot be opened for another reason.
    explicit LineReader(const std::filesystem::path& path,
                        const CodePage& codePage = CodePage::installation(),
                        Decoding decoding = Decoding::Strict);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads the next line into `line` (replacing its content). A UTF-8 byte order mark at the
    // start of a file read as UTF-8 is dropped. Returns false at the end of the
    // file, leaving `line` empty. Strict decoding throws RuntimeError (see CodePage::decode) with
    // the line number added to the description; the reader may go on with the next line.
    // Throws kErrDeviceIo (57) on a read error.
    bool next(std::string& line);

    // Number of lines returned so far (the number of the last line read, counted from 1).
    std::size_t lineNumber() const noexcept { return lineNumber_; }

  private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    CodePage codePage_;
    Decoding decoding_;
    std::string buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t lineNumber_ = 0;
};

// Writes UTF-8 lines to a text file in a code page, each ended by CR LF. Buffered; the data
// reaches the file at flush(), close() or destruction.
class LineWriter {
  public:
    enum class Mode { Truncate, Append };

    // Creates (or empties) `path`, or appends to it (creating it when missing).
    // Throws RuntimeError kErrPathFileAccess (75) when the file cannot be opened (the folder
    // is missing, no permission, ...).
    explicit LineWriter(const std::filesystem::path& path, Mode mode = Mode::Truncate,
                        const CodePage& codePage = CodePage::installation());
    // Closes the file; errors at this point are swallowed (call close() to see them).
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Writes `utf8` encoded (unrepresentable characters become '?') followed by CR LF.
    // Throws kErrDeviceIo (57) on a write error.
    void writeLine(std::string_view utf8);

    // Writes `utf8` encoded, without a line ending.
    void write(std::string_view utf8);

    void flush();
    // Flushes and closes; later writes throw. Throws kErrDeviceIo when the data could not be
    // written. Calling it twice is harmless.
    void close();

  private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    CodePage codePage_;
    std::string encoded_;
};

// Opens `path` for appending, writes one line and closes it again: for logs that several
// routines append to (the file exists only between calls). Same errors as LineWriter.
void appendLine(const std::filesystem::path& path, std::string_view utf8,
                const CodePage& codePage = CodePage::installation());

}  // namespace support
