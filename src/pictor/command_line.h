#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pictor/convert_cfg.h"

namespace pictor {

// What an argument text asks for. The text is read by character positions, from 1:
//   1        not examined
//   2        category letter: P, A, V or F, either case
//   3, 4, 5  "1" checks ChkSolo(0), ChkBorrado(0), ChkNoLocal; anything else unchecks
//   6 on     the store address, trimmed
// Positions 3 on count only when the trimmed text is longer than 12 characters; positions 3 to 5
// are then read from the trimmed text, the address and the letter from the text as given.
struct CommandLine {
    // The category the letter selects (1 Publicidad, 2 Articulos, 3 Vendedores, 4 Familias),
    // or nothing for any other letter.
    std::optional<int> category;
    // The settings to save, when the text is long enough to carry them.
    std::optional<TransferSettings> settings;

    // Every category but the articles is converted and sent; articles are only emptied.
    bool convertsAndTransfers() const;
};

CommandLine ParseCommandLine(std::string_view argumentText);

// The source folder a command-line run empties at its end ("\publi" ...), or nothing.
std::optional<std::string> SourceFolderToEmpty(const CommandLine& commandLine);

}  // namespace pictor
