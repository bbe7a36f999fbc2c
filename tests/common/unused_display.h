#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tessel::testing {

// A DISPLAY value naming an X display that nobody serves on this machine (no socket in the file
// system nor in the abstract namespace): a display that is set but cannot be opened.
inline std::string unusedDisplay() {
    std::ifstream table("/proc/net/unix");
    const std::string sockets{std::istreambuf_iterator<char>(table), {}};
    for (int n = 90; n < 1000; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (std::filesystem::exists(socket) || sockets.find(socket + "\n") != std::string::npos)
            continue;
        return ":" + std::to_string(n);
    }
    return ":999";
}

}  // namespace tessel::testing
