#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pictor {

// The picture folder of category 1 to 5 on a scale: "/home/qvscale/Pictures/Items/" ...
// REQUIRES: 1 <= category <= 5.
std::string_view NormalFolder(int category);

// The folder on the master scale where it writes category 1 to 5 through to the slave at
// `slave` (replication): "/home/qvscale/Pictures/Clients/Export/" + the address without its
// dots + the category's suffix ("/", "/items/", "/Vendors/", "/Families/", "/Logos/").
std::string ExportFolder(std::string_view slave, int category);

// The three commands that make the master mount the picture share of the slave at `slave`, in
// the order they are run.
std::array<std::string, 3> ShareCommands(std::string_view slave);

// True when `address` is a dotted IPv4 address: four groups of one to three digits, each at
// most 255. Only such a text may go into a remote command or a remote folder name.
bool IsDottedAddress(std::string_view address);

}  // namespace pictor
