/*
 * Tests for NormaliseAddress and Ping. Ping normalises the typed address and reports reachable (1)
 * without any echo when the program folder holds NoPing.txt or the text is no address; otherwise
 * it calls an EchoAttempt up to five times, stopping at the first success. The tests replace the
 * echo with a scripted one that records each address asked for; the last test sends a real ICMP
 * echo to loopback.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "fixtures/temporary_folder.h"
#include "pictor/transfer/ping.h"

namespace pictor {
namespace {

// Groups are rebuilt with leading zeros dropped and missing groups as 0; a text with anything
// besides digits and dots, or with four dots, comes back unchanged.
TEST(NormaliseAddressTest, RebuildsDigitsAndDotsAsFourGroups) {
    static const struct {
        const char* typed;
        const char* normal;
    } kCases[] = {
        // Formatted only, never sent: no test reaches an address outside loopback.
        {"192.168.000.050", "192.168.0.50"},  // never sent
        {"192.168.1", "192.168.1.0"},         // never sent
        {"127.000.000.001", "127.0.0.1"},
        {"10..3.", "10.0.3.0"},  // never sent
        {"7", "7.0.0.0"},
        {"1.2.3.4.5", "1.2.3.4.5"},  // four dots: kept
        {"1.2.3.4; rm -rf /", "1.2.3.4; rm -rf /"},
        {"scale-1", "scale-1"},
        {"0000000000000000000009.1.1.1", "9.1.1.1"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NormaliseAddress(c.typed), c.normal) << c.typed;
}

class PingTest : public ::testing::Test {
  protected:
    // An echo that answers from a script of statuses; nothing in the script means no handle.
    EchoAttempt Scripted(std::deque<std::optional<int>> statuses) {
        // The script is copied into a mutable lambda, so each call consumes that copy and the
        // test's case stays untouched.
        return [this, statuses](std::uint32_t address) mutable {
            addresses_.push_back(address);
            std::optional<int> status = statuses.front();
            // The last status stays in the script, so a one-entry script answers every further
            // attempt the same way.
            if (statuses.size() > 1) statuses.pop_front();
            return status;
        };
    }

    tessel::fixtures::TemporaryFolder folder_{"pictor-ping"};
    ProgramFolder program_{folder_.path()};
    std::vector<std::uint32_t> addresses_;
};

// An attempt with no handle leaves the last status read in place and the loop goes on; a result of
// 1 comes from a success or from no status read at all, as in the none-only case.
TEST_F(PingTest, ResultRulesOverTheAttempts) {
    const std::optional<int> none;
    static const struct {
        std::deque<std::optional<int>> statuses;
        int result;
        std::size_t attempts;
    } kCases[] = {
        {{kIpSuccess}, 1, 1},           {{kIpReqTimedOut, kIpReqTimedOut, kIpSuccess}, 1, 3},
        {{kIpReqTimedOut}, 0, 5},       {{none}, 1, 5},  // no handle in any attempt: reachable
        {{kIpReqTimedOut, none}, 0, 5},                  // the last status read stands
    };
    for (const auto& c : kCases) {
        addresses_.clear();
        EXPECT_EQ(Ping(program_, "127.000.000.001", Scripted(c.statuses)), c.result);
        EXPECT_EQ(addresses_.size(), c.attempts);
        // The echo receives the normalised address as inet_addr gives it, in network byte order.
        EXPECT_EQ(addresses_.front(), ::inet_addr("127.0.0.1"));
    }
}

TEST_F(PingTest, NoEchoForNoPingFileOrATextThatIsNoAddress) {
    EXPECT_EQ(Ping(program_, "scale-one", Scripted({kIpReqTimedOut})), 1);
    EXPECT_EQ(Ping(program_, "1.2.3.4; rm -rf /", Scripted({kIpReqTimedOut})), 1);
    // A group above 255 is no address either.
    EXPECT_EQ(Ping(program_, "300.1.1.1", Scripted({kIpReqTimedOut})), 1);
    std::ofstream(folder_ / "NoPing.txt");
    EXPECT_EQ(Ping(program_, "127.0.0.1", Scripted({kIpReqTimedOut})), 1);
    // None of the four calls above reached the echo.
    EXPECT_TRUE(addresses_.empty());
}

TEST_F(PingTest, ALoopbackAddressAnswersARealEcho) {
    std::optional<int> status = SendEcho(::inet_addr("127.0.0.1"));
    // An unprivileged run may be refused the socket; no status means none could be opened, and the
    // test is skipped.
    if (!status) GTEST_SKIP() << "no ICMP socket may be opened here";
    EXPECT_EQ(status, kIpSuccess);
    // Any 127.x address answers on the loopback interface.
    EXPECT_EQ(SendEcho(::inet_addr("127.0.0.9")), kIpSuccess);
    EXPECT_EQ(Ping(program_, "127.000.000.001"), 1);
}

}  // namespace
}  // namespace pictor
