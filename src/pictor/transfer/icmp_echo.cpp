// One ICMP echo request and its reply.
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "pictor/transfer/ping.h"

namespace pictor {

namespace {

// Thirty-two bytes of echo data; kPayloadSize leaves out the literal's terminating zero.
constexpr char kPayload[] = "12345678901234567890123456789012";
constexpr std::size_t kPayloadSize = 32;

// Owns one ICMP socket, which closes on destruction and cannot be copied. It is an unprivileged
// datagram ICMP socket when the system allows one, otherwise a raw socket, which usually needs
// extra privilege.
class Socket {
  public:
    Socket() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0) {
            // raw_ records which kind opened, because a raw socket hands over the IP header and
            // every ICMP packet, and a datagram socket does neither.
            fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw_ = fd_ >= 0;
        }
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool open() const { return fd_ >= 0; }
    bool raw() const { return raw_; }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
    bool raw_ = false;
};

// The Internet checksum sums 16-bit words high byte first, pads an odd last byte with zero, folds
// carries back in and inverts. htons makes memcpy store the result high byte first.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 != 0) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Folding repeats because adding a carry can carry again: 0x1FFFF folds to 0x10000, then to
    // 0x0001.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}

std::array<unsigned char, sizeof(icmphdr) + kPayloadSize> EchoRequest(std::uint16_t id,
                                                                      std::uint16_t sequence) {
    std::array<unsigned char, sizeof(icmphdr) + kPayloadSize> packet{};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(sequence);
    std::memcpy(packet.data(), &header, sizeof header);
    std::memcpy(packet.data() + sizeof header, kPayload, kPayloadSize);
    // The checksum field is still zero at this point, as it must be when the sum is taken.
    std::uint16_t sum = Checksum(packet.data(), packet.size());
    std::memcpy(packet.data() + offsetof(icmphdr, checksum), &sum, sizeof sum);
    return packet;
}

// True when `packet` (with its IP header on a raw socket) is the reply to our request. A
// datagram socket only ever hands over replies to its own identifier, which the kernel sets.
bool IsOurReply(const unsigned char* packet, std::size_t size, bool raw, std::uint16_t id,
                std::uint16_t sequence) {
    if (raw) {
        if (size < sizeof(iphdr)) return false;
        // The header length in the low nibble counts 32-bit words, so 5 gives the usual 20-byte
        // header.
        std::size_t headerSize = static_cast<std::size_t>(packet[0] & 0x0f) * 4;
        if (size < headerSize) return false;
        packet += headerSize;
        size -= headerSize;
    }
    if (size < sizeof(icmphdr)) return false;
    icmphdr reply;
    std::memcpy(&reply, packet, sizeof reply);
    // On a datagram socket the kernel sets the identifier itself, so only the sequence is compared
    // there.
    return reply.type == ICMP_ECHOREPLY && ntohs(reply.un.echo.sequence) == sequence &&
           (!raw || ntohs(reply.un.echo.id) == id);
}

}  // namespace

std::optional<int> SendEcho(std::uint32_t address, std::chrono::milliseconds timeout) {
    // Shared by every call, and atomic, so concurrent requests get distinct sequence numbers; it
    // wraps to 0 after 65535.
    static std::atomic<std::uint16_t> nextSequence{1};
    Socket socket;
    if (!socket.open()) return std::nullopt;
    // Only the low 16 bits of the process id fit in the identifier field.
    std::uint16_t id = static_cast<std::uint16_t>(::getpid());
    std::uint16_t sequence = nextSequence++;
    auto request = EchoRequest(id, sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    // A send failure gives a general failure status, whereas a socket that cannot be opened gives
    // no result at all.
    if (::sendto(socket.fd(), request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to) < 0) {
        return kIpGeneralFailure;
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed on every pass, so unrelated packets cannot stretch the wait
        // past the deadline.
        if (left.count() <= 0) return kIpReqTimedOut;
        pollfd wait{socket.fd(), POLLIN, 0};
        // A poll timeout or error goes back to the deadline check rather than ending the wait.
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        // Room for a full 1500-byte packet. Anything from another sender, or for another request,
        // is dropped and the wait goes on.
        std::array<unsigned char, 1500> packet{};
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        ssize_t got = ::recvfrom(socket.fd(), packet.data(), packet.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got > 0 && from.sin_addr.s_addr == address &&
            IsOurReply(packet.data(), static_cast<std::size_t>(got), socket.raw(), id, sequence)) {
            return kIpSuccess;
        }
    }
}

}  // namespace pictor
