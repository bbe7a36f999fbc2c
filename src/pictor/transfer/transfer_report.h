#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pictor {

// The report file of the transfers, in the program folder.
inline constexpr std::string_view kTransferLogFile = "\\transfer.log";

// What one scale got in one transfer.
struct ScaleOutcome {
    std::string store;    // the store list's text ("T01 - 10.0.3.20"), or "" without a list
    std::string address;  // the scale as the transfer reached it
    bool reachable = false;
    std::size_t sent = 0;
    std::vector<std::string> failures;  // one per file or step not done: "name: error"
};

// The transfer report: appends one line per scale, and notes, to the report file, each line
// starting with the date and time. Nothing here is an error to the transfer: a report that
// cannot be written is passed over.
class TransferReport {
  public:
    explicit TransferReport(std::filesystem::path file) : file_(std::move(file)) {}

    // "<time>  <store>  <address>  reachable|not reachable  sent N  failed M[: failures]"
    void Scale(const ScaleOutcome& outcome) const;
    // "<time>  <store>  <address>  <text>"
    void Note(std::string_view store, std::string_view address, std::string_view text) const;

  private:
    void Append(const std::string& line) const;

    std::filesystem::path file_;
};

}  // namespace pictor
