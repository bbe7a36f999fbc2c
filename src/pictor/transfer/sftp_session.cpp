/*
 * Wraps a libssh SSH connection and its SFTP channel for one scale. The constructor connects,
 * checks the host key against the given known-hosts file, logs in by password and starts SFTP,
 * throwing SessionError at the first step that fails. Both handles live in Handles, which frees
 * them. RemoveFiles, PutFiles and ExecuteCommand all work through those handles and turn libssh's
 * error state into SessionError text. ScalePort reads the SSH port from the environment.
 */
#include "pictor/transfer/sftp_session.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "pictor/local_copy.h"
#include "pictor/transfer/known_hosts.h"

namespace pictor {

namespace {

// One write request per chunk, each waiting for its answer: large chunks keep the round trips
// few, within the 256 KiB an OpenSSH SFTP server takes in one message.
constexpr std::size_t kChunk = 240 * 1024;
// Passed to libssh as SSH_OPTIONS_TIMEOUT, in seconds.
constexpr long kTimeoutSeconds = 15;
// The longest time ExecuteCommand waits for a remote command to end.
constexpr int kCommandSeconds = 60;

std::string SshError(ssh_session session, std::string_view what) {
    return std::string(what) + ": " + ssh_get_error(session);
}

std::string SftpError(sftp_session sftp, ssh_session session, std::string_view what) {
    // Codes 0 to 13 are the SFTP status codes in protocol order and take their names from the
    // table. Any other code, negative ones included, falls back to libssh's session error text.
    int code = sftp_get_error(sftp);
    static const char* const kNames[] = {
        "ok",           "end of file",   "no such file",    "permission denied", "failure",
        "bad message",  "no connection", "connection lost", "unsupported",       "invalid handle",
        "no such path", "file exists",   "write protect",   "no media"};
    std::string reason = code >= 0 && code < static_cast<int>(std::size(kNames))
                             ? kNames[code]
                             : ssh_get_error(session);
    return std::string(what) + ": " + reason;
}

}  // namespace

int ScalePort() {
    const char* port = std::getenv("PICTOR_SSH_PORT");
    // A non-numeric value gives 0 through atoi; it is not checked.
    return port != nullptr && *port != '\0' ? std::atoi(port) : 22;
}

struct SftpSession::Handles {
    ssh_session ssh = nullptr;
    sftp_session sftp = nullptr;

    ~Handles() {
        // SFTP is freed before the SSH session it runs over, and the SSH session is disconnected
        // only while it is still connected.
        if (sftp != nullptr) sftp_free(sftp);
        if (ssh != nullptr) {
            if (ssh_is_connected(ssh)) ssh_disconnect(ssh);
            ssh_free(ssh);
        }
    }
};

namespace {

// All options are set before ssh_connect, which is when libssh uses them.
void SetOptions(ssh_session ssh, const SessionOptions& options) {
    bool no = false;
    int yes = 1;
    long timeout = kTimeoutSeconds;
    unsigned int port = static_cast<unsigned int>(options.port);
    std::string knownHosts = options.knownHosts.string();
    // The user's and the system's ssh settings are no business of the scales' transfer.
    ssh_options_set(ssh, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(ssh, SSH_OPTIONS_HOST, options.hostName.c_str());
    ssh_options_set(ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(ssh, SSH_OPTIONS_USER, options.userName.c_str());
    ssh_options_set(ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    // Each write waits for its answer: Nagle's delay would hold every one back.
    ssh_options_set(ssh, SSH_OPTIONS_NODELAY, &yes);
    ssh_options_set(ssh, SSH_OPTIONS_KNOWNHOSTS, knownHosts.c_str());
    // Only the program's own known-hosts file counts, because the global file is pointed at
    // /dev/null.
    ssh_options_set(ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
}

}  // namespace

SftpSession::SftpSession(const SessionOptions& options) : handles_(new Handles) {
    // guard owns the partial Handles until the end, so a throw at any step frees whatever was
    // made. release hands ownership to the destructor only after every step has succeeded.
    std::unique_ptr<Handles> guard(handles_);
    ssh_session ssh = handles_->ssh = ssh_new();
    if (ssh == nullptr) throw SessionError("no SSH session could be made");
    SetOptions(ssh, options);
    if (ssh_connect(ssh) != SSH_OK) throw SessionError(SshError(ssh, "connect"));
    // The host key is checked before the password is sent.
    AcceptHostKey(ssh, options.hostName, options.knownHosts);
    if (ssh_userauth_password(ssh, nullptr, options.password.c_str()) != SSH_AUTH_SUCCESS)
        throw SessionError(SshError(ssh, "login as " + options.userName));
    handles_->sftp = sftp_new(ssh);
    if (handles_->sftp == nullptr || sftp_init(handles_->sftp) != SSH_OK)
        throw SessionError(SshError(ssh, "SFTP"));
    guard.release();
}

SftpSession::~SftpSession() {
    delete handles_;
}

void SftpSession::RemoveFiles(std::string_view pathMask) {
    std::size_t slash = pathMask.rfind('/');
    std::string folder(pathMask.substr(0, slash + 1));
    std::string_view mask = pathMask.substr(slash + 1);
    sftp_dir dir = sftp_opendir(handles_->sftp, folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        throw SessionError(SftpError(handles_->sftp, handles_->ssh, "read " + folder));
    // Names are gathered and the directory closed before any unlink, so no removal happens during
    // the listing.
    std::vector<std::string> names;
    while (sftp_attributes entry = sftp_readdir(handles_->sftp, dir)) {
        // Only regular files are matched; subfolders and links stay.
        if (entry->type == SSH_FILEXFER_TYPE_REGULAR && MatchesMask(entry->name, mask))
            names.emplace_back(entry->name);
        sftp_attributes_free(entry);
    }
    sftp_closedir(dir);
    for (const std::string& name : names) {
        // The first failed unlink throws, and files removed before it stay removed.
        if (sftp_unlink(handles_->sftp, (folder + name).c_str()) != SSH_OK)
            throw SessionError(SftpError(handles_->sftp, handles_->ssh, "remove " + folder + name));
    }
}

void SftpSession::PutFiles(const std::filesystem::path& localPath, const std::string& remotePath) {
    std::ifstream in(localPath, std::ios::binary);
    if (!in) throw SessionError("read " + localPath.string() + ": cannot open");
    sftp_file file =
        sftp_open(handles_->sftp, remotePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file == nullptr)
        throw SessionError(SftpError(handles_->sftp, handles_->ssh, "write " + remotePath));
    std::vector<char> chunk(kChunk);
    bool ok = true;
    // The last read is short and sets eof, and gcount still gives its size. A read of 0 bytes at
    // end of file counts as a success.
    while (ok && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        ok = got == 0 || sftp_write(file, chunk.data(), got) == static_cast<ssize_t>(got);
    }
    // bad() marks a real read error; an ordinary end of file sets only eofbit and failbit.
    ok = ok && !in.bad();
    std::string failure = ok ? "" : SftpError(handles_->sftp, handles_->ssh, "write " + remotePath);
    // A close failure replaces the reason only when the writes went well, so the first error is
    // the one reported.
    if (sftp_close(file) != SSH_NO_ERROR && ok) {
        ok = false;
        failure = SftpError(handles_->sftp, handles_->ssh, "close " + remotePath);
    }
    if (!ok) {
        // A failed transfer removes the partial remote file before throwing.
        sftp_unlink(handles_->sftp, remotePath.c_str());
        throw SessionError(failure);
    }
}

void SftpSession::ExecuteCommand(std::string_view command) {
    ssh_channel channel = ssh_channel_new(handles_->ssh);
    if (channel == nullptr) throw SessionError(SshError(handles_->ssh, "command channel"));
    std::string text(command);
    if (ssh_channel_open_session(channel) != SSH_OK ||
        ssh_channel_request_exec(channel, text.c_str()) != SSH_OK) {
        std::string failure = SshError(handles_->ssh, "command");
        // The channel is freed before the throw, so a failed open or exec does not keep it.
        ssh_channel_free(channel);
        throw SessionError(failure);
    }
    // The output is not wanted, but must be read for the command to end; a command that never
    // ends must not hold the transfer for ever.
    char sink[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kCommandSeconds);
    bool timedOut = false;
    while (!ssh_channel_is_eof(channel) && ssh_channel_is_open(channel)) {
        // Reads standard output with a 100 ms wait, then drains whatever standard error holds
        // without waiting. The deadline is checked after each round of about 100 ms, so the loop
        // ends shortly after kCommandSeconds.
        int got = ssh_channel_read_timeout(channel, sink, sizeof sink, 0, 100);
        while (ssh_channel_read_nonblocking(channel, sink, sizeof sink, 1) > 0) {
        }
        if (got == SSH_ERROR) break;
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            break;
        }
    }
    // The channel is closed and freed on every way out of the loop, the timeout included, before
    // the timeout is thrown.
    ssh_channel_send_eof(channel);
    ssh_channel_close(channel);
    ssh_channel_free(channel);
    if (timedOut)
        throw SessionError("command did not end within " + std::to_string(kCommandSeconds) +
                           " s: " + text);
}

}  // namespace pictor
