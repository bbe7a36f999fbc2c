#pragma once

#include <cstdio>
#include <string>

#include "ui/controls.h"

namespace pictor {

// Writes every entry added at the end of a list box to a stream as it is added, one line each
// after a prefix, so that a run without a window still tells what its window would have shown.
// Entries removed are not written; an entry inserted elsewhere is not what this follows.
class ListEcho {
  public:
    // Follows `list` from now on; its entries so far are not written. `list` must outlive this.
    ListEcho(ui::ListBox& list, std::FILE* out, std::string prefix);
    ~ListEcho();
    ListEcho(const ListEcho&) = delete;
    ListEcho& operator=(const ListEcho&) = delete;

  private:
    void EchoNewEntries();

    ui::ListBox& list_;
    std::FILE* out_;
    std::string prefix_;
    int known_;
    int subscription_;
};

}  // namespace pictor
