/*
 * Reads and writes text files line by line, converting each line between UTF-8 and a file's
 * CodePage. LineReader keeps its own growing buffer between begin_ and end_, refills it with
 * fill() only when next() finds no newline in the unread part, and decodes each line strictly or
 * leniently. LineWriter encodes into a reused string and writes it through a fully buffered stdio
 * stream, adding CRLF in writeLine. Open and I/O failures become RuntimeError with the path in the
 * description. The writer's destructor closes silently, so failures of the last buffered writes
 * surface only through flush() or close(); appendLine closes for the caller.
 */
#include "support/line_file.h"

#include <fmt/format.h>
#include <cerrno>
#include <cstring>

#include "support/runtime_error.h"

namespace support {
namespace {

// 64 KiB: the reader's starting buffer and the writer's stdio buffer.
constexpr std::size_t kBufferSize = 64 * 1024;

[[noreturn]] void throwOpenError(const std::filesystem::path& path, int err) {
    if (err == ENOENT) {
        // A missing file gets its own error number; every other open failure is an access error.
        throw RuntimeError(kErrFileNotFound, fmt::format("File not found: {}", path.string()));
    }
    throw RuntimeError(kErrPathFileAccess, fmt::format("Path/File access error: {}: {}",
                                                       path.string(), std::strerror(err)));
}

[[noreturn]] void throwIoError(const std::filesystem::path& path, int err) {
    throw RuntimeError(kErrDeviceIo,
                       fmt::format("Device I/O error: {}: {}", path.string(), std::strerror(err)));
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& path, const CodePage& codePage,
                       Decoding decoding)
    : path_(path), codePage_(codePage), decoding_(decoding), buffer_(kBufferSize, '\0') {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throwOpenError(path, errno);
    // Our own buffer is the only one: stdio's would just copy the data once more.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // fopen in read mode can succeed on a directory, with reads failing later, so directories are
    // refused here; the file is closed by hand because the destructor does not run when the
    // constructor throws.
    if (std::filesystem::is_directory(path)) {
        std::fclose(file_);
        throwOpenError(path, EISDIR);
    }
}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

// Moves the unread rest to the front and reads more after it, growing the buffer when a single
// line fills it. Returns false when nothing more could be read.
bool LineReader::fill() {
    if (eof_) return false;
    // Unread bytes are kept: a partial line at the end of the buffer is completed by the next
    // read.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // After compaction a full buffer holds a single unfinished line, so it doubles: a 100 KiB line
    // needs 128 KiB.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        // A read of nothing without an error means end of file; eof_ then stays set so later calls
        // never read again.
        if (std::ferror(file_)) throwIoError(path_, errno);
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool LineReader::next(std::string& line) {
    line.clear();
    std::size_t searchFrom = begin_;
    const char* newline = nullptr;
    while (!(newline = static_cast<const char*>(
                 std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom)))) {
        // Bytes already searched are not searched again: with 10 unread bytes and no newline,
        // fill() moves them to the front and the search resumes at offset 10.
        std::size_t scanned = end_ - begin_;
        if (!fill()) break;
        searchFrom = begin_ + scanned;
    }
    // A last line without a newline is still returned; false comes only when nothing at all is
    // left.
    if (!newline && begin_ == end_) return false;

    std::size_t stop = newline ? static_cast<std::size_t>(newline - buffer_.data()) : end_;
    // raw points into buffer_ and stays valid only until the next fill().
    std::string_view raw(buffer_.data() + begin_, stop - begin_);
    begin_ = newline ? stop + 1 : end_;
    // One trailing carriage return is dropped, so CRLF and LF files read alike.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // The UTF-8 byte order mark is dropped from the first line only, and only for a UTF-8 code
    // page.
    if (++lineNumber_ == 1 && codePage_.isUtf8() && raw.starts_with("\xEF\xBB\xBF")) {
        raw.remove_prefix(3);
    }
    if (decoding_ == Decoding::Lenient) {
        codePage_.decodeLenientInto(raw, line);
        return true;
    }
    try {
        codePage_.decodeInto(raw, line);
    } catch (const RuntimeError& e) {
        // Rethrown with the same error number and the description extended by line number and
        // path; `line` is left empty.
        line.clear();
        throw RuntimeError(e.number(), fmt::format("{} (line {} of {})", e.description(),
                                                   lineNumber_, path_.string()));
    }
    return true;
}

LineWriter::LineWriter(const std::filesystem::path& path, Mode mode, const CodePage& codePage)
    : path_(path), codePage_(codePage) {
    // Write mode truncates an existing file; append mode adds to its end.
    file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (!file_) {
        int err = errno;
        // A missing folder is not a missing file to be read: report it as an access error.
        throw RuntimeError(kErrPathFileAccess, fmt::format("Path/File access error: {}: {}",
                                                           path.string(), std::strerror(err)));
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

LineWriter::~LineWriter() {
    if (file_) std::fclose(file_);
}

void LineWriter::write(std::string_view utf8) {
    if (!file_) throwIoError(path_, EBADF);
    // encodeInto replaces encoded_ each time, reusing its capacity across calls.
    codePage_.encodeInto(utf8, encoded_);
    if (std::fwrite(encoded_.data(), 1, encoded_.size(), file_) != encoded_.size()) {
        throwIoError(path_, errno);
    }
}

// One write per line: logs and result files take a line per record.
void LineWriter::writeLine(std::string_view utf8) {
    if (!file_) throwIoError(path_, EBADF);
    codePage_.encodeInto(utf8, encoded_);
    // Lines always end in CRLF, whatever the platform.
    encoded_ += "\r\n";
    if (std::fwrite(encoded_.data(), 1, encoded_.size(), file_) != encoded_.size()) {
        throwIoError(path_, errno);
    }
}

void LineWriter::flush() {
    // Flushing a closed writer does nothing.
    if (file_ && std::fflush(file_) != 0) throwIoError(path_, errno);
}

void LineWriter::close() {
    if (!file_) return;
    std::FILE* file = file_;
    // file_ is cleared before anything can throw, so a failed close leaves the writer closed and
    // the destructor does not close the stream again.
    file_ = nullptr;
    // The stream's error flag must be read before fclose ends the stream; a failure of either is
    // reported.
    bool failed = std::ferror(file) != 0;
    failed = (std::fclose(file) != 0) || failed;
    if (failed) throwIoError(path_, errno);
}

void appendLine(const std::filesystem::path& path, std::string_view utf8,
                const CodePage& codePage) {
    // Each call opens, writes and closes, so the line is handed to the system before it returns.
    LineWriter writer(path, LineWriter::Mode::Append, codePage);
    writer.writeLine(utf8);
    writer.close();
}

}  // namespace support
