#pragma once

#include <string>

namespace dbaccess {

// Copies the database file `from` (with what its write-ahead log holds) to the new file `to`,
// as one consistent picture even while other programs write to it. `from` is opened read-only
// and never changed, not even its header. kFileNotFound (3024) when `from` does not exist,
// kNotSupported (3251) for an "odbc:" target, the engine's error otherwise (`to` then removed).
void copyDatabaseFile(const std::string& from, const std::string& to);

}  // namespace dbaccess
