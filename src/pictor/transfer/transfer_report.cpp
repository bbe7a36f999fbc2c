/*
 * Formats one line per scale outcome, or per free note, and appends it to the report file after
 * the local date and time. Each append opens the file anew in append mode. The only state the
 * calls share is the path, so they can come in any order.
 */
#include "pictor/transfer/transfer_report.h"

#include <ctime>
#include <fstream>

namespace pictor {

namespace {

std::string Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void TransferReport::Scale(const ScaleOutcome& outcome) const {
    std::string line = outcome.store + "  " + outcome.address + "  " +
                       (outcome.reachable ? "reachable" : "not reachable") + "  sent " +
                       std::to_string(outcome.sent) + "  failed " +
                       std::to_string(outcome.failures.size());
    // Failures follow the counts, the first after ": " and the rest after "; ". For example, two
    // failures give "failed 2: a: x; b: y".
    for (std::size_t i = 0; i < outcome.failures.size(); ++i)
        line += (i == 0 ? ": " : "; ") + outcome.failures[i];
    Append(line);
}

void TransferReport::Note(std::string_view store, std::string_view address,
                          std::string_view text) const {
    Append(std::string(store) + "  " + std::string(address) + "  " + std::string(text));
}

// A file that cannot be opened leaves `out` failed, and the write then does nothing, so the
// transfer is never stopped by its report.
void TransferReport::Append(const std::string& line) const {
    // Text of our own, UTF-8 and LF: a log for people and their tools, not for the
    // management application.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << Now() << "  " << line << "\n";
}

}  // namespace pictor
