/*
 * Supplies the engine table and the per-engine targets for the database access contract tests.
 * SQLite databases are files in a temporary folder made on first use. MariaDB and PostgreSQL
 * databases live on servers that are built lazily as function-local statics, and every accessor
 * call also calls start(), so a server that a test stopped is started again by the next request
 * for a target or database. Each fresh database takes its name from one shared counter, so names
 * do not repeat within a run.
 */
#include "engines.h"

#include <atomic>
#include <filesystem>
#include <memory>

#include "fixtures/mariadb_server.h"
#include "fixtures/postgresql_server.h"
#include "fixtures/temporary_folder.h"

namespace dbaccess::testing {
namespace {

// Shared by every engine, and atomic so that concurrent callers still get distinct numbers; the
// pre-increment in freshDatabase makes the first name "t1".
std::atomic<int> databases = 0;

tessel::fixtures::TemporaryFolder& files() {
    static tessel::fixtures::TemporaryFolder folder("dbaccess-engines");
    return folder;
}

tessel::fixtures::MariaDbServer& mariaDb() {
    // The login user is created only inside the static's initializer, so later calls do not run
    // the statement again.
    static auto server = [] {
        auto s = std::make_unique<tessel::fixtures::MariaDbServer>();
        s->execute("create user 'tessel'@'127.0.0.1' identified by 'tessel-pw'");
        return s;
    }();
    server->start();
    return *server;
}

tessel::fixtures::PostgreSqlServer& postgreSql() {
    static auto server = std::make_unique<tessel::fixtures::PostgreSqlServer>();
    server->start();
    return *server;
}

std::string mariaDbTarget(const std::string& database, const std::string& password) {
    return "odbc:DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=" +
           std::to_string(mariaDb().port()) + ";DATABASE=" + database +
           ";UID=tessel;PWD=" + password;
}

std::string postgreSqlTarget(const std::string& database, const std::string& password) {
    return "odbc:DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" +
           std::to_string(postgreSql().port()) + ";DATABASE=" + database +
           ";UID=" + std::string(tessel::fixtures::PostgreSqlServer::user()) + ";PWD=" + password;
}

}  // namespace

std::vector<EngineCase> allEngines() {
    return {{"sqlite"}, {"mariadb"}, {"postgresql"}};
}

std::string freshDatabase(const std::string& engine) {
    // For example, the third call in a run yields "t3", whichever engine asked.
    const std::string name = "t" + std::to_string(++databases);
    if (engine == "mariadb") {
        // The target logs in as tessel, so that user needs rights on the database just created.
        mariaDb().execute("create database " + name + "; grant all on " + name +
                          ".* to 'tessel'@'127.0.0.1'");
        return mariaDbTarget(name, "tessel-pw");
    }
    if (engine == "postgresql") {
        postgreSql().execute("create database " + name);
        return postgreSqlTarget(name, std::string(tessel::fixtures::PostgreSqlServer::password()));
    }
    // Any other engine name, "sqlite" included, gets a path such as <folder>/t3.db; no file is
    // created here.
    return (files() / (name + ".db")).string();
}

std::string unreachableTarget(const std::string& engine) {
    // These point at the server's existing system databases with a wrong password, so the failure
    // comes from the login and not from a missing database.
    if (engine == "mariadb") return mariaDbTarget("mysql", "wrong");
    if (engine == "postgresql") return postgreSqlTarget("postgres", "wrong");
    return (files() / "missing.db").string();
}

// Names other than the two servers do nothing. Note that mariaDb() and postgreSql() call start()
// before returning the server that is stopped here.
void stopServer(const std::string& engine) {
    if (engine == "mariadb") mariaDb().stop();
    if (engine == "postgresql") postgreSql().stop();
}

void startServer(const std::string& engine) {
    if (engine == "mariadb") mariaDb().start();
    if (engine == "postgresql") postgreSql().start();
}

}  // namespace dbaccess::testing
