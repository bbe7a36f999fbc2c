// The code-page decoders: the bytes are the text of a file. What decodes must encode back to
// the same bytes, and the lenient Windows-1252 decoding must survive a round trip whatever the
// bytes, as files pass through the tools and back to the management application.
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "support/codepage.h"
#include "support/runtime_error.h"

namespace {

void roundTrip(const support::CodePage& page, std::string_view bytes) {
    std::string text;
    try {
        text = page.decode(bytes);
    } catch (const support::RuntimeError&) {
        (void)page.decodeLenient(bytes);
        return;
    }
    std::string back = page.encode(text);
    // A UTF-8 reader drops a byte order mark; the text is the same without it.
    if (page.isUtf8() && bytes.substr(0, 3) == "\xEF\xBB\xBF" &&
        back.substr(0, 3) != bytes.substr(0, 3))
        back.insert(0, "\xEF\xBB\xBF");
    if (back != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const support::CodePage windows = support::CodePage::named("Windows-1252");
    static const support::CodePage utf8 = support::CodePage::named("UTF-8");
    static const support::CodePage dos = support::CodePage::named("CP850");
    const std::string_view bytes = fuzz::asText(data, size);
    roundTrip(windows, bytes);
    roundTrip(utf8, bytes);
    roundTrip(dos, bytes);
    if (windows.encode(windows.decodeLenient(bytes)) != bytes) std::abort();
    (void)utf8.decodeLenient(bytes);
    // Whatever comes in as text must encode without failing.
    (void)windows.encode(bytes);
    (void)dos.encode(bytes);
    return 0;
}
