/*
 * Sets up the shared test servers for the transfer tests: one MariaDB holding the store's scales
 * table, and four sshd servers acting as scales. Each set is built in a function-local static on
 * first call, and its port is exported in an environment variable so the code under test can find
 * it. Later calls reuse the same instances. SetScales writes through StoreServer. Scale,
 * ResetScales and RemoteFiles all share one static array, so whichever of them runs first creates
 * the sshd servers.
 */
#include "servers.h"

#include <cstdlib>
#include <memory>

namespace pictor::test {

namespace {

// Runs only when the server is first built, so later tests depend on SetScales to clear the rows.
void CreateStoreDatabase(tessel::fixtures::MariaDbServer& server) {
    server.execute(
        "create database mbd;"
        "create table mbd.scales (counter int, number int, ip varchar(40), name varchar(30));"
        "create user 'nvkMaster'@'%' identified by 'doziza';"
        "grant all on mbd.* to 'nvkMaster'@'%';");
}

}  // namespace

tessel::fixtures::MariaDbServer& StoreServer() {
    // One server for the whole test program; a null pointer means it has not been created yet.
    static std::unique_ptr<tessel::fixtures::MariaDbServer> server;
    if (!server) {
        server = std::make_unique<tessel::fixtures::MariaDbServer>(
            std::vector<std::string>{"127.0.0.1", "127.0.0.2"});
        // The database is prepared before the port is exported, and setenv overwrites any earlier
        // value.
        CreateStoreDatabase(*server);
        ::setenv("PICTOR_DB_PORT", std::to_string(server->port()).c_str(), 1);
    }
    server->start();  // a test may have left it down
    return *server;
}

void SetScales(const std::vector<ScaleRow>& rows) {
    std::string sql = "delete from mbd.scales;";
    for (const ScaleRow& row : rows) {
        std::string ip = row.ip == "NULL" ? "NULL" : "'" + row.ip + "'";
        sql += "insert into mbd.scales values (" + std::to_string(row.counter) + "," +
               std::to_string(row.number) + "," + ip + ",'scale');";
    }
    // The delete and every insert go in one batch, so the table ends up holding exactly the given
    // rows.
    StoreServer().execute(sql);
}

}  // namespace pictor::test

#include <algorithm>
#include <array>

#include "fixtures/free_port.h"

namespace pictor::test {

namespace {

constexpr int kScales = 4;

std::array<std::unique_ptr<tessel::fixtures::SshdServer>, kScales>& Scales() {
    static std::array<std::unique_ptr<tessel::fixtures::SshdServer>, kScales> scales;
    if (!scales[0]) {
        // One free port serves all four servers, since each binds a different 127.0.0.n address.
        int port = tessel::fixtures::FreeLoopbackPort();
        for (int n = 1; n <= kScales; ++n) {
            tessel::fixtures::SshdServer::Options options;
            options.addresses = {"127.0.0." + std::to_string(n)};
            options.port = port;
            // Scale n is stored at index n-1.
            scales[static_cast<std::size_t>(n - 1)] =
                std::make_unique<tessel::fixtures::SshdServer>(options);
        }
        ::setenv("PICTOR_SSH_PORT", std::to_string(port).c_str(), 1);
    }
    return scales;
}

}  // namespace

tessel::fixtures::SshdServer& Scale(int n) {
    // at() throws std::out_of_range for n outside 1 to 4.
    return *Scales().at(static_cast<std::size_t>(n - 1));
}

void ResetScales() {
    for (auto& scale : Scales())
        scale->reset();
}

std::vector<std::string> RemoteFiles(int n, std::string_view remotePath) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload, a missing folder yields an end iterator and an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Scale(n).local(remotePath), ec)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Sorting makes the result comparable with fixed lists, whatever the directory order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pictor::test
