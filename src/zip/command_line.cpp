/*
 * Builds and splits a child's command line: joining puts one blank between texts, and splitting
 * takes runs of non-blanks, so a join then a split drops empty texts.
 */
#include "zip/launcher.h"

namespace zip {

std::string JoinCommandLine(std::span<const std::string> args) {
    std::string line;
    for (const std::string& arg : args) {
        // Comparing addresses leaves the blank out before the first text only.
        if (&arg != &args.front()) line += ' ';
        line += arg;
    }
    return line;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        // For the last run find_first_of gives npos and min clamps it: in "a b", "b" starts at 2
        // and ends at 3.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        args.emplace_back(line.substr(start, end - start));
        pos = end;
    }
    return args;
}

}  // namespace zip
