// The servers of the server import benchmark: a MariaDB and a PostgreSQL of their own on
// loopback (the test fixtures), each with an empty database "gestion". Writes, one per line to
// the file named by its argument, shell assignments the benchmark script sources (connection
// strings, ports, sockets), then waits until its standard input closes; the servers stop with it.
//
//   ingesta_servidores_bench ENV_FILE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "fixtures/mariadb_server.h"
#include "fixtures/postgresql_server.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ingesta_servidores_bench ENV_FILE\n";
        return 2;
    }
    try {
        tessel::fixtures::MariaDbServer maria;
        maria.execute(
            "create database gestion; create user 'tessel'@'127.0.0.1' identified by "
            "'tessel-pw'; grant all on gestion.* to 'tessel'@'127.0.0.1'");
        tessel::fixtures::PostgreSqlServer postgres;
        postgres.execute("create database gestion");
        const std::string mariaPort = std::to_string(maria.port());
        const std::string pgPort = std::to_string(postgres.port());
        std::ofstream(argv[1])
            << "MARIA_PORT=" << mariaPort << "\nPG_PORT=" << pgPort
            << "\nPG_PASSWORD=" << postgres.password()
            << "\nMARIA_TARGET='odbc:DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=" << mariaPort
            << ";DATABASE=gestion;UID=tessel;PWD=tessel-pw'"
            << "\nPG_TARGET='odbc:DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" << pgPort
            << ";DATABASE=gestion;UID=postgres;PWD=" << postgres.password() << "'\n";
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } catch (const std::exception& e) {
        std::cerr << "ingesta_servidores_bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
