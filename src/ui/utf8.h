#pragma once

#include <string>
#include <string_view>
#include <vector>

// Internal to ui: the controls work in UTF-8 text but type and match by character.
namespace ui::detail {

// Code points of `s`; a byte that is not part of a valid sequence is taken as the character of
// that value (as if the text were Latin-1), so malformed names still list and match.
std::vector<char32_t> decodeUtf8(std::string_view s);
void appendUtf8(std::string& out, char32_t c);

}  // namespace ui::detail
