/*
 * Reads the hand-off file and cuts its text into lines. parseHandoff takes the first seven lines
 * in member order and refuses a text with fewer.
 */
#include "tallyshift/handoff.h"

#include <vector>

#include "tallyshift/errors.h"
#include "tallyshift/text_file.h"

namespace tallyshift {
namespace {

std::vector<std::string> splitLines(std::string_view text, std::size_t wanted) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size() && lines.size() < wanted) {
        // When no break follows, find_first_of gives npos, and the min clamps it to the end, so a
        // last line without a break is still taken whole.
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
        // Example: for "a\r\nb\rc\n" the lines are a, b and c. The final LF moves pos to the end
        // and adds no empty line, while "\n\n" gives two empty lines.
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        } else if (pos < text.size()) {
            ++pos;  // LF
        }
    }
    return lines;
}

}  // namespace

Handoff parseHandoff(std::string_view text) {
    const std::vector<std::string> lines = splitLines(text, kHandoffLines);
    if (lines.size() < kHandoffLines) {
        throw support::RuntimeError(kErrInputPastEnd,
                                    "Input past end of file: the hand-off file holds " +
                                        std::to_string(lines.size()) + " of its " +
                                        std::to_string(kHandoffLines) + " lines");
    }
    return Handoff{lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]};
}

Handoff readHandoff(const std::filesystem::path& path) {
    return parseHandoff(readTextFile(path));
}

}  // namespace tallyshift
