#pragma once

#include <string_view>

namespace ingesta {

// For the routines that a later version of the article import fills in: logs once per import
// that `rutina` is not available in this version yet. OlvidarAvisosPendientes() (called when an
// import starts) lets the next import log it again.
void AvisarPendiente(std::string_view rutina);
void OlvidarAvisosPendientes();

}  // namespace ingesta
