#pragma once

#include <memory>
#include <vector>

namespace dbaccess {

class Connection;

// The registry of open connections (the workspace) and the thread that commits their write
// batches when they fall due while the program is busy elsewhere, so that a caller who stops
// writing does not keep other programs locked out.
namespace workspace {

void add(const std::shared_ptr<Connection>& conn);
void remove(const Connection* conn) noexcept;
// Wakes the committer: a batch has opened.
void batchOpened() noexcept;
int count();
std::vector<std::shared_ptr<Connection>> all();

}  // namespace workspace
}  // namespace dbaccess
