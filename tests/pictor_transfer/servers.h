#pragma once

#include <string>
#include <vector>

#include "fixtures/mariadb_server.h"

namespace pictor::test {

// The store database every test of this program shares: one MariaDB on 127.0.0.1 and
// 127.0.0.2, started on first use, with the database mbd, its scales table and the store's
// account; PICTOR_DB_PORT points at it.
tessel::fixtures::MariaDbServer& StoreServer();

// Empties the scales table and fills it with one row per address, given as
// {counter, number, ip}; a Null ip is written for "NULL".
struct ScaleRow {
    int counter = 0;
    int number = 0;
    std::string ip;
};
void SetScales(const std::vector<ScaleRow>& rows);

}  // namespace pictor::test

#include "fixtures/sshd_server.h"

namespace pictor::test {

// The scales every test of this program shares: one sshd on 127.0.0.1 to 127.0.0.4, started on
// first use; PICTOR_SSH_PORT points at it. Remote paths map into its chroot folder.
tessel::fixtures::SshdServer& ScaleServer();

// The names of the regular files in the remote folder `remotePath`, sorted.
std::vector<std::string> RemoteFiles(std::string_view remotePath);

}  // namespace pictor::test
