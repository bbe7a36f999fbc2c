/*
 * Turns UTF-8 text into code points for the controls, and code points back into UTF-8, using the
 * shared support decoder.
 */
#include "ui/utf8.h"

#include "support/utf8.h"

namespace ui::detail {

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // One slot per byte is always enough, since every character takes at least one byte.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len = support::utf8::sequenceLength(s, i);
        // A zero length marks a malformed byte, which is kept as its own value and skipped alone.
        if (len == 0) {
            out.push_back(static_cast<unsigned char>(s[i]));
            ++i;
        } else {
            out.push_back(support::utf8::decode(s, i, len));
            i += len;
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    support::utf8::append(out, c);
}

}  // namespace ui::detail
