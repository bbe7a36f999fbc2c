/*
 * Builds the remote folder paths and shell commands the transfer uses on a scale, and checks that
 * an address text is a plain dotted IPv4 address before it goes into them. Folders come from fixed
 * tables indexed by category minus one. The export folder appends the slave address with its dots
 * removed, so each slave gets its own folder under the export root. ShareCommands creates that
 * folder, opens its permissions and mounts the slave's share there, in that order.
 */
#include "pictor/transfer/remote_folders.h"

#include <algorithm>

namespace pictor {

namespace {

constexpr std::string_view kExport = "/home/qvscale/Pictures/Clients/Export/";

std::string WithoutDots(std::string_view address) {
    std::string text(address);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// At most three digits keeps `value` at or below 999, so it cannot overflow; "007" passes, while
// "", "1a" and "256" fail.
bool IsGroup(std::string_view group) {
    if (group.empty() || group.size() > 3) return false;
    int value = 0;
    for (char c : group) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

}  // namespace

std::string_view NormalFolder(int category) {
    static constexpr std::array<std::string_view, 5> kFolders = {
        "/home/qvscale/Pictures/", "/home/qvscale/Pictures/Items/",
        "/home/qvscale/Pictures/Vendors/", "/home/qvscale/Pictures/Families/",
        "/home/qvscale/Pictures/Logos/"};
    // at() throws std::out_of_range for a category outside 1 to 5 rather than reading past the
    // table.
    return kFolders.at(static_cast<std::size_t>(category - 1));
}

std::string ExportFolder(std::string_view slave, int category) {
    static constexpr std::array<std::string_view, 5> kSuffixes = {"/", "/items/", "/Vendors/",
                                                                  "/Families/", "/Logos/"};
    return std::string(kExport) + WithoutDots(slave) +
           std::string(kSuffixes.at(static_cast<std::size_t>(category - 1)));
}

std::array<std::string, 3> ShareCommands(std::string_view slave) {
    std::string folder = std::string(kExport) + WithoutDots(slave);
    return {"echo doziza | sudo -S mkdir " + folder, "echo doziza | sudo chmod 0777 " + folder,
            "echo doziza | sudo mount -t cifs -o "
            "username=qvscale,password=doziza,dir_mode=0777,file_mode=0777 //" +
                std::string(slave) + "/pictures " + folder};
}

bool IsDottedAddress(std::string_view address) {
    for (int group = 0; group < 4; ++group) {
        std::size_t dot = address.find('.');
        // The first three groups must find a dot and the fourth must not: "1.2.3" fails at its
        // third group, and "1.2.3.4.5" fails at its fourth.
        if ((group < 3) == (dot == std::string_view::npos)) return false;
        if (!IsGroup(address.substr(0, dot))) return false;
        // After the fourth group the view is emptied, so the text is consumed exactly.
        address = group < 3 ? address.substr(dot + 1) : std::string_view();
    }
    return true;
}

}  // namespace pictor
