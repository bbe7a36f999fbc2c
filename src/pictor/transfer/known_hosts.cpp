#include "pictor/transfer/known_hosts.h"

#include "pictor/transfer/sftp_session.h"

namespace pictor {

void AcceptHostKey(ssh_session ssh, std::string_view address,
                   const std::filesystem::path& knownHosts) {
    switch (ssh_session_is_known_server(ssh)) {
        case SSH_KNOWN_HOSTS_OK:
            return;
        case SSH_KNOWN_HOSTS_NOT_FOUND:
        case SSH_KNOWN_HOSTS_UNKNOWN:
            // First contact: remember the key, as OpenSSH's accept-new does, and like it go on
            // when the file cannot be written: the key is then simply met again next time.
            ssh_session_update_known_hosts(ssh);
            return;
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            throw HostKeyChanged("the host key of " + std::string(address) +
                                 " is not the one recorded; if the scale was reinstalled, delete "
                                 "its line from " +
                                 knownHosts.string());
        case SSH_KNOWN_HOSTS_ERROR:
        default:
            throw SessionError("cannot check the host key of " + std::string(address) + ": " +
                               ssh_get_error(ssh));
    }
}

}  // namespace pictor
