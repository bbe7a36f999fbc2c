/*
 * Decides whether an address answers pings. Ping returns 1 at once when noping.txt exists in the
 * program folder or the address cannot be converted. Otherwise it makes up to five echo attempts
 * with a pause between them and returns 1 on success, 0 otherwise. NormaliseAddress strips leading
 * zeros from dotted digit groups so that inet_pton accepts them.
 */
#include "pictor/transfer/ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "pictor/pause.h"

namespace pictor {

namespace {

constexpr int kAttempts = 5;

// At most three dots, so "1.2.3.4.5" passes through unchanged and inet_pton then rejects it.
bool IsDigitsAndDots(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
           std::count(text.begin(), text.end(), '.') <= 3;
}

// The value of a group of digits as text, without the overflow a number type would have.
std::string GroupValue(std::string_view digits) {
    // All zeros or no digits give "0": "000" gives "0", "020" gives "20".
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// The first IPv4 address of this machine's own name, as the empty name resolves.
std::optional<std::uint32_t> OwnAddress() {
    char name[256] = {};
    // One byte is held back so the name stays terminated even when it is truncated.
    if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    // Read before freeaddrinfo releases the list this pointer points into.
    std::uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

std::optional<std::uint32_t> Convert(std::string_view address) {
    // An empty address means this machine itself.
    if (address.empty()) return OwnAddress();
    in_addr converted{};
    if (::inet_pton(AF_INET, NormaliseAddress(address).c_str(), &converted) != 1)
        return std::nullopt;
    return converted.s_addr;
}

}  // namespace

std::string NormaliseAddress(std::string_view address) {
    if (!IsDigitsAndDots(address)) return std::string(address);
    std::string normal;
    for (int group = 0; group < 4; ++group) {
        std::size_t dot = address.find('.');
        normal += (group > 0 ? "." : "") + GroupValue(address.substr(0, dot));
        address = dot == std::string_view::npos ? std::string_view() : address.substr(dot + 1);
    }
    return normal;
}

int Ping(const ProgramFolder& folder, std::string_view address, const EchoAttempt& attempt) {
    std::error_code ec;
    if (std::filesystem::exists(folder("\\noping.txt"), ec)) return 1;
    std::optional<std::uint32_t> target = Convert(address);
    if (!target) return 1;
    int status = kIpSuccess;
    for (int n = 0; n < kAttempts; ++n) {
        // No pause before the first attempt, so five attempts have at most four pauses.
        if (n > 0) Pause();
        std::optional<int> result = attempt(*target);
        // An attempt without a result leaves status as it was; five such attempts keep kIpSuccess
        // and report 1.
        if (!result) continue;
        status = *result;
        if (status == kIpSuccess) break;
    }
    // When no attempt succeeded, the last status that came back decides, and any failure status
    // gives 0.
    return status == kIpSuccess ? 1 : 0;
}

}  // namespace pictor
