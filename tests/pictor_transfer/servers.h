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

// The scales every test of this program shares: scale n (1 to 4) is an sshd of its own, with its
// own host key and folders, on 127.0.0.n; all at one port, which PICTOR_SSH_PORT gives. Started
// on first use. Remote paths map into each scale's chroot folder.
tessel::fixtures::SshdServer& Scale(int n);

// Empties every scale's folders and command record.
void ResetScales();

// The names of the regular files in the remote folder `remotePath` of scale n, sorted.
std::vector<std::string> RemoteFiles(int n, std::string_view remotePath);

}  // namespace pictor::test
