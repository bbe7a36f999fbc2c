/*
 * Fills the file list box from disk. refresh() reads the folder at path_, keeps the regular files
 * whose names pass matches(), sorts them and hands them to the list with setItems(). The setters
 * for path, pattern and case mode each re-read the folder. matches() splits the pattern list on
 * ';', decodes names and patterns from UTF-8 and runs the wildcard match on code points. Design
 * save and restore add path, pattern and case mode to the list's own saved state.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "support/runtime_error.h"
#include "ui/controls.h"
#include "ui/utf8.h"

namespace ui {

namespace {

// Folding only happens when ignoreCase is set; other code points pass through unchanged.
char32_t fold(char32_t c, bool ignoreCase) {
    if (!ignoreCase) return c;
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    // Latin-1 capitals (À..Þ without ×), the accented letters file names here carry.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

// Wildcard match by character: '*' any run, '?' exactly one. Backtracks to the last '*' only,
// which is enough for these two wildcards and stays linear in practice.
bool globMatch(const std::vector<char32_t>& name, const std::vector<char32_t>& pat,
               bool ignoreCase) {
    // starP and starN record the last '*' and the name position it was tried at. Example: name
    // "ab.c" with pattern "*c" moves starN through 0, 1, 2 and 3 until 'c' matches, then returns
    // true.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() &&
                   (pat[p] == '?' || fold(pat[p], ignoreCase) == fold(name[n], ignoreCase))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // On a mismatch after a '*', that star swallows one more name character and the rest
            // of the pattern is retried.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a*" matches "a".
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return s;
}

[[noreturn]] void pathNotFound(const std::string& path) {
    throw support::RuntimeError(kErrPathNotFound, "Path not found: " + path);
}

}  // namespace

FileListBox::FileListBox(Parent p, std::string name)
    : ListControl(p, Kind::FileListBox, std::move(name), {0, 0, 120, 100}) {}

// An empty or all-space pattern piece is skipped, so an empty pattern string matches nothing. The
// loop runs while start <= size so that the last piece is still checked after a trailing ';'.
bool FileListBox::matches(std::string_view name, std::string_view patterns, bool ignoreCase) {
    auto decodedName = detail::decodeUtf8(name);
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string pat = trim(patterns.substr(start, end - start));
        // "*.*" has always meant "every file", names without a dot included, so it keeps just
        // its "*" (shortened in place: assigning "*" trips a false -Wrestrict in GCC 12).
        if (pat == "*.*") pat.resize(1);
        if (!pat.empty() && globMatch(decodedName, detail::decodeUtf8(pat), ignoreCase))
            return true;
        start = end + 1;
    }
    return false;
}

void FileListBox::setPath(std::string path) {
    if (!path.empty()) {
        std::error_code ec;
        // With an error_code, is_directory reports false instead of throwing, so a missing or
        // unreadable folder throws 76 before path_ changes.
        if (!std::filesystem::is_directory(path, ec)) pathNotFound(path);
    }
    path_ = std::move(path);
    refresh();
}

void FileListBox::setPattern(std::string pattern) {
    if (pattern == pattern_) return;
    pattern_ = std::move(pattern);
    refresh();
}

void FileListBox::setIgnoreCase(bool on) {
    if (on == ignoreCase_) return;
    ignoreCase_ = on;
    refresh();
}

void FileListBox::refresh() {
    std::vector<std::string> names;
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::directory_iterator it(path_, ec), end;
        if (ec) pathNotFound(path_);
        // increment(ec) records read errors in ec instead of throwing.
        for (; it != end; it.increment(ec)) {
            std::error_code typeError;
            // Follows links, like the listing of any file manager; broken links are left out.
            if (!it->is_regular_file(typeError)) continue;
            std::string fileName = it->path().filename().string();
            if (matches(fileName, pattern_, ignoreCase_)) names.push_back(std::move(fileName));
        }
        // A read error that happened during the listing also ends in 76.
        if (ec) pathNotFound(path_);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto la = lowerAscii(a), lb = lowerAscii(b);
        // The order ignores ASCII case, and equal names fall back to byte order: "A.txt" sorts
        // before "a.txt", so the result is deterministic.
        return la != lb ? la < lb : a < b;
    });
    setItems(std::move(names));
}

void FileListBox::saveOwnDesign() {
    // The base is saved first, so the entries and selection are kept too.
    ListControl::saveOwnDesign();
    designPath_ = path_;
    designPattern_ = pattern_;
    designIgnoreCase_ = ignoreCase_;
}
void FileListBox::restoreOwnDesign() {
    // The folder is not read again here; the entries come back from the list's saved state.
    ListControl::restoreOwnDesign();
    path_ = designPath_;
    pattern_ = designPattern_;
    ignoreCase_ = designIgnoreCase_;
}

}  // namespace ui
