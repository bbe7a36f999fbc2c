#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/runtime_error.h"

namespace pictor {

// The number every failure of a session comes with, as the scales' SFTP client reported its
// exceptions.
inline constexpr int kErrSession = -2146233088;

// A session call that failed; the description is the SSH or SFTP error.
class SessionError : public support::RuntimeError {
  public:
    explicit SessionError(std::string description)
        : RuntimeError(kErrSession, std::move(description)) {}
};

// The scale presents another host key than the one known_hosts keeps for it: refused.
class HostKeyChanged : public SessionError {
  public:
    using SessionError::SessionError;
};

// The SSH port of the scales: PICTOR_SSH_PORT when it is set and not empty, else 22.
int ScalePort();

// Where and how a session logs in.
struct SessionOptions {
    std::string hostName;  // as the transfer names the scale (used as given)
    int port = 22;
    std::string userName;
    std::string password;
    // The host keys of the scales already met. A scale met for the first time is written here
    // and accepted; a scale whose key differs from the one written is refused (HostKeyChanged).
    std::filesystem::path knownHosts;
};

// One SSH connection to a scale with SFTP on it, for uploads, removals and remote commands.
// Transfers are binary. Dispose on destruction.
class SftpSession {
  public:
    // Connects, checks the host key, logs in with the password and starts SFTP. Throws
    // HostKeyChanged or SessionError.
    explicit SftpSession(const SessionOptions& options);
    ~SftpSession();
    SftpSession(const SftpSession&) = delete;
    SftpSession& operator=(const SftpSession&) = delete;

    // Removes the files of a remote folder that match a mask: `pathMask` is the folder followed
    // by "*" and an ending ("/home/u/Pictures/*.png"); the ending matches without regard to
    // letter case. Folders are left alone. No match is no error; a folder that cannot be read,
    // or a file that cannot be removed, throws SessionError.
    void RemoveFiles(std::string_view pathMask);

    // Writes the local file `localPath` to `remotePath`, replacing it. Throws SessionError (a
    // partial remote file is removed).
    void PutFiles(const std::filesystem::path& localPath, const std::string& remotePath);

    // Runs `command` on the scale and waits for it to end; its output and exit status are not
    // looked at. Throws SessionError when it cannot be started, or has not ended after a minute
    // (it is then left to the scale).
    void ExecuteCommand(std::string_view command);

  private:
    struct Handles;
    Handles* handles_;
};

}  // namespace pictor
