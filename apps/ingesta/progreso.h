#pragma once

#include <chrono>
#include <string>

#include "ui/headless_host.h"

namespace ingesta::cli {

// The headless host of the command, which also draws the progress of the running import on
// standard error (when that is a terminal) each time the import yields: the import form's
// progress bar and progress text when the import keeps them, else a spinner and the time
// gone by.
class HostConProgreso : public ui::HeadlessHost {
  public:
    explicit HostConProgreso(std::string titulo);
    void yield() override;
    // Clears the progress line (call once the import has ended).
    void terminar();

  private:
    void dibujar();

    std::string titulo_;
    bool terminal_;
    bool dibujado_ = false;
    int giro_ = 0;
    std::chrono::steady_clock::time_point inicio_, ultimo_{};
};

}  // namespace ingesta::cli
