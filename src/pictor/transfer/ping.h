#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pictor/program_folder.h"

namespace pictor {

// The status of one echo request, as the operating system's ICMP service numbers them.
inline constexpr int kIpSuccess = 0;
inline constexpr int kIpReqTimedOut = 11010;
inline constexpr int kIpGeneralFailure = 11050;

// One attempt of Ping: the status of an echo request to `address` (network byte order), or
// nothing when no ICMP handle could be had.
using EchoAttempt = std::function<std::optional<int>(std::uint32_t address)>;

// The address text Ping converts: a text of digits and "." with at most three "." is rebuilt as
// four groups joined by ".", each the value of its digits ("192.168.000.050" gives
// "192.168.0.50", "192.168.1" gives "192.168.1.0"); any other text is kept as it is.
// REQUIRES: `address` is not empty.
std::string NormaliseAddress(std::string_view address);

// Sends one echo request with the 32-byte payload to `address` and waits up to `timeout` for
// its reply, over an unprivileged ICMP datagram socket where the kernel allows one, else a raw
// socket. Nothing when neither socket can be opened (the "no handle" case).
std::optional<int> SendEcho(std::uint32_t address,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

// 1 when `address` counts as reachable, else 0. `noping.txt` in the program folder makes every
// address reachable without an echo; a text that is no dotted IPv4 address counts as reachable
// too (no echo is sent); otherwise up to 5 attempts, with Pause between them, until one reply
// comes back. When no attempt could get an ICMP handle, the address counts as reachable.
int Ping(
    const ProgramFolder& folder, std::string_view address,
    const EchoAttempt& attempt = [](std::uint32_t a) { return SendEcho(a); });

}  // namespace pictor
