#pragma once

#include <string>
#include <vector>

// The engines the contract tests run against, one table: SQLite files, and databases on a real
// MariaDB and a real PostgreSQL server started once for the test program on loopback.
namespace dbaccess::testing {

struct EngineCase {
    std::string name;  // "sqlite", "mariadb", "postgresql"
};

std::vector<EngineCase> allEngines();

// A target ("file.db" or "odbc:...") of a new empty database on the engine.
std::string freshDatabase(const std::string& engine);
// A target that cannot be opened: a missing file, or a server login with a wrong password.
std::string unreachableTarget(const std::string& engine);
// Stops and starts the engine's server (nothing for SQLite).
void stopServer(const std::string& engine);
void startServer(const std::string& engine);

}  // namespace dbaccess::testing
