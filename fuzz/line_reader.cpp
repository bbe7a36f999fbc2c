// The line reader: the bytes are a text file, read as the imports read their data files
// (strict, the reader going on after a refused line) and as settings files are read (lenient).
// Both readings must give the same number of lines.
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "support/codepage.h"
#include "support/line_file.h"
#include "support/runtime_error.h"

namespace {

std::size_t readAll(const std::filesystem::path& file, const support::CodePage& page,
                    support::LineReader::Decoding decoding) {
    support::LineReader reader(file, page, decoding);
    std::string line;
    while (true) {
        try {
            if (!reader.next(line)) return reader.lineNumber();
        } catch (const support::RuntimeError&) {
            if (decoding == support::LineReader::Decoding::Lenient) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const support::CodePage windows = support::CodePage::named("Windows-1252");
    static const support::CodePage utf8 = support::CodePage::named("UTF-8");
    using support::LineReader;
    const auto file = fuzz::writeScratch("datos.dat", data, size);
    for (const support::CodePage* page : {&windows, &utf8}) {
        if (readAll(file, *page, LineReader::Decoding::Strict) !=
            readAll(file, *page, LineReader::Decoding::Lenient))
            std::abort();
    }
    return 0;
}
