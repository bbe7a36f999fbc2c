#pragma once

namespace ingesta {

// Clears the current article record before each line of the price-range file. The defaults are
// those of the article import except TEC (-1) and WGH and TYP, which read "-1" until a line
// gives them; every given flag is cleared.
void limpiaCampos();

}  // namespace ingesta
