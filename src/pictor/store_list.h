#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictor/program_folder.h"

namespace pictor {

// One store of the store list.
struct Store {
    int number = 0;       // 1 to 99, from its folder "\t01" ... "\t99"
    std::string address;  // line 1 of its ser.cfg: the master scale
    // The entry shown in the store list: "T03 - 10.0.3.20".
    std::string entry() const;
};

// The stores 1 to 99 in number order. A store counts when its folder holds a ser.cfg whose
// line 2 has the numeric value 1; other folders are left out silently.
std::vector<Store> ReadStoreList(const ProgramFolder& folder);

// The address part of a store list entry: the text from the third character after its first
// " -" on, trimmed ("T03 - 10.0.3.20" gives "10.0.3.20").
std::string AddressOfEntry(std::string_view entry);

}  // namespace pictor
