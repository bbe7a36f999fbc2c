#pragma once

#include <libssh/libssh.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace pictor {

// The host keys of the scales already met, in the program folder.
inline constexpr std::string_view kKnownHostsFile = "\\known_hosts";

// Checks the host key of the connected `ssh` against its known_hosts file (set as its option):
// a scale met for the first time has its key written there (when the file can be written) and
// is accepted; a known key is accepted; another key than the one written throws HostKeyChanged,
// saying which address and how to reset it (`knownHosts` names the file). Other failures throw
// SessionError.
void AcceptHostKey(ssh_session ssh, std::string_view address,
                   const std::filesystem::path& knownHosts);

}  // namespace pictor
