/*
 * Puts a forwarding ui::Host in front of the process's host. After each underlying yield it runs a
 * per-thread callback that FijarAlCeder sets. A thread_local flag blocks that callback from being
 * re-entered through yields it makes itself.
 */
#include "ingesta/control/host_con_cesion.h"

#include <mutex>
#include <utility>

#include "ui/host.h"

namespace ingesta {

namespace {

// Both variables are thread_local, so each thread has its own callback and its own re-entry flag.
thread_local AlCeder alCederDelHilo;
thread_local bool cediendo = false;

class HostConCesion final : public ui::Host {
  public:
    explicit HostConCesion(ui::Host& debajo) : debajo_(debajo) {}

    void yield() override {
        debajo_.yield();
        if (!alCederDelHilo || cediendo) return;
        cediendo = true;
        // Fin clears the flag even when the callback throws; otherwise the thread would never run
        // its callback again.
        struct Fin {
            ~Fin() { cediendo = false; }
        } fin;
        // Running the stored function while the callback reassigns it would destroy the object
        // being executed.
        AlCeder copia = alCederDelHilo;  // it may replace itself
        copia();
    }

    ui::MsgResult msgBox(std::string_view text, int style, std::string_view title) override {
        return debajo_.msgBox(text, style, title);
    }
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override {
        return debajo_.inputBox(prompt, title, defaultText);
    }
    void formShown(ui::Form& form) override { debajo_.formShown(form); }
    void formUnloaded(ui::Form& form) override { debajo_.formUnloaded(form); }
    void runModal(ui::Form& form) override { debajo_.runModal(form); }
    void repaintForm(ui::Form& form) override { debajo_.repaintForm(form); }

  private:
    ui::Host& debajo_;
};

}  // namespace

void InstalarHostConCesion() {
    static std::once_flag una;
    std::call_once(una, [] {
        // The static keeps the wrapper alive as long as setHost points to it. It wraps the host
        // current at the first call.
        static HostConCesion host(ui::host());
        ui::setHost(&host);
    });
}

AlCeder FijarAlCeder(AlCeder alCeder) {
    return std::exchange(alCederDelHilo, std::move(alCeder));
}

}  // namespace ingesta
