/*
 * Tests SftpSession against the shared sshd scales: uploads of binary and large files, removal by
 * mask, remote commands, errors reported as SessionError, and host key checking. Each test starts
 * from empty scales and keeps its own known_hosts file in a temporary folder, so keys recorded by
 * one test never reach another. Results are checked by reading the scale's chroot folder directly
 * through Remote.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/sshd_server.h"
#include "fixtures/temporary_folder.h"
#include "pictor/transfer/sftp_session.h"
#include "servers.h"

namespace pictor {
namespace {

class SftpSessionTest : public ::testing::Test {
  protected:
    SftpSessionTest() { test::ResetScales(); }

    SessionOptions Options(std::string host = "127.0.0.1") {
        return {std::move(host), test::Scale(1).port(), "qvscale", "doziza",
                local_ / "known_hosts"};
    }
    std::filesystem::path Remote(std::string_view path) { return test::Scale(1).local(path); }

    tessel::fixtures::TemporaryFolder local_{"pictor-sftp"};
};

TEST_F(SftpSessionTest, PutsBinaryFilesRemovesByMaskAndRunsCommands) {
    test::Scale(1).makeFolder("/home/qvscale/Pictures/Items");
    // The explicit length of 11 keeps the embedded NUL. The CR, LF and NUL bytes would change
    // under any text-mode handling.
    std::string bytes("\x89PNG\r\n\x1a\n\0\r\n", 11);
    std::ofstream(local_ / "tmpimg.png", std::ios::binary) << bytes;
    for (const char* name : {"old.PNG", "old.jpeg", "keep.gif"})
        std::ofstream(Remote(std::string("/home/qvscale/Pictures/Items/") + name)) << "x";
    SftpSession session(Options());
    session.PutFiles(local_ / "tmpimg.png", "/home/qvscale/Pictures/Items/new.png");
    // The mask matches regardless of letter case: old.PNG goes along with new.png, while keep.gif
    // stays.
    session.RemoveFiles("/home/qvscale/Pictures/Items/*.png");
    session.RemoveFiles("/home/qvscale/Pictures/Items/*.jpeg");
    // Sending new.png again after its removal proves that the final new.png is the second upload.
    session.PutFiles(local_ / "tmpimg.png", "/home/qvscale/Pictures/Items/new.png");
    session.ExecuteCommand("echo doziza | sudo -S mkdir '/x y'");
    EXPECT_EQ(test::RemoteFiles(1, "/home/qvscale/Pictures/Items"),
              (std::vector<std::string>{"keep.gif", "new.png"}));
    std::ifstream in(Remote("/home/qvscale/Pictures/Items/new.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // The fixture records each command verbatim, quotes included.
    EXPECT_EQ(test::Scale(1).commands().back(), "echo doziza | sudo -S mkdir '/x y'");

    // Larger than one write request.
    std::string large;
    // The loop stops once the size reaches 600 * 1024 = 614400 bytes. The NUL separators check
    // binary handling again at this size.
    for (int i = 0; large.size() < 600 * 1024; ++i)
        large += std::to_string(i * 7919) + '\0';
    std::ofstream(local_ / "large.png", std::ios::binary) << large;
    session.PutFiles(local_ / "large.png", "/home/qvscale/Pictures/Items/large.png");
    std::ifstream sent(Remote("/home/qvscale/Pictures/Items/large.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sent), {}), large);
}

TEST_F(SftpSessionTest, FailuresAreSessionErrors) {
    std::ofstream(local_ / "tmpimg.png") << "x";
    SftpSession session(Options());
    // A missing remote folder, a missing remote folder in a mask, and a missing local file are
    // each reported as SessionError.
    EXPECT_THROW(session.PutFiles(local_ / "tmpimg.png", "/home/qvscale/Nowhere/a.png"),
                 SessionError);
    EXPECT_THROW(session.RemoveFiles("/home/qvscale/Nowhere/*.png"), SessionError);
    EXPECT_THROW(session.PutFiles(local_ / "missing.png", "/home/qvscale/a.png"), SessionError);
    EXPECT_THROW(SftpSession(Options("127.0.0.99")), SessionError);  // nothing listens there
    SessionOptions wrongPassword = Options();
    wrongPassword.password = "wrong";
    // A rejected password is also a SessionError, not a separate type.
    EXPECT_THROW(SftpSession{wrongPassword}, SessionError);
}

TEST_F(SftpSessionTest, AHostKeyIsRecordedOnFirstContactAndAChangedOneRefused) {
    { SftpSession first(Options("127.0.0.2")); }
    std::ifstream in(local_ / "known_hosts");
    std::string recorded{std::istreambuf_iterator<char>(in), {}};
    // Because the port is not the default, the entry takes the form [host]:port.
    EXPECT_NE(recorded.find("[127.0.0.2]:" + std::to_string(test::Scale(1).port())),
              std::string::npos);
    { SftpSession again(Options("127.0.0.2")); }

    // Another server's key recorded for 127.0.0.3 at our server's port.
    tessel::fixtures::SshdServer other(
        tessel::fixtures::SshdServer::Options{.addresses = {"127.0.0.1"}});
    // A freshly created sshd has a key of its own, different from scale 3's.
    std::string line = other.knownHostsLine("127.0.0.3");
    line.replace(line.find(':') + 1, line.find(' ') - line.find(':') - 1,
                 std::to_string(test::Scale(1).port()));
    std::ofstream(local_ / "known_hosts", std::ios::app) << line << "\n";
    try {
        SftpSession refused(Options("127.0.0.3"));
        FAIL() << "a changed host key was accepted";
    } catch (const HostKeyChanged& error) {
        EXPECT_NE(error.description().find("127.0.0.3"), std::string::npos);
        EXPECT_NE(error.description().find((local_ / "known_hosts").string()), std::string::npos);
    }
}

}  // namespace
}  // namespace pictor
