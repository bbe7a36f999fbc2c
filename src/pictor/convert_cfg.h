#pragma once

#include <filesystem>
#include <string>

namespace pictor {

// The transfer settings kept in the program folder's "\convert.cfg": four lines, in this order.
struct TransferSettings {
    std::string address = "192.168.0.50";  // TxtIP
    int solo = 0;                          // ChkSolo(0)
    int borrado = 0;                       // ChkBorrado(0)
    int noLocal = 0;                       // ChkNoLocal
    friend bool operator==(const TransferSettings&, const TransferSettings&) = default;
};

// Reads `file` over `settings`: line 1 is the address as written, lines 2 to 4 the check-box
// values (the leading number of the line; 1 checks, anything else leaves the box unchecked).
// Lines the file does not have keep the values given. A missing file changes nothing.
TransferSettings ReadConvertCfg(const std::filesystem::path& file, TransferSettings settings);

// Rewrites `file` completely: the address, then each value as " 0 " or " 1 ", lines ending in
// CR LF, in the installation code page. Throws support::RuntimeError when it cannot be written.
void WriteConvertCfg(const std::filesystem::path& file, const TransferSettings& settings);

}  // namespace pictor
