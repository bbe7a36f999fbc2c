/*
 * Holds the host-independent pieces: the default-button rule for message boxes, the log line of
 * windowless hosts, Host's forwarding conveniences, and the process-wide current host, which falls
 * back to a lazily created headless host.
 */
#include "ui/host.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "ui/form.h"
#include "ui/headless_host.h"

namespace ui {

MsgResult defaultAnswer(int style) {
    using R = MsgResult;
    static const std::vector<R> sets[] = {
        {R::Ok},
        {R::Ok, R::Cancel},
        {R::Abort, R::Retry, R::Ignore},
        {R::Yes, R::No, R::Cancel},
        {R::Yes, R::No},
        {R::Retry, R::Cancel},
    };
    // The low three bits pick the button set and bits 8–9 pick the default button. For example,
    // YesNoCancel|DefaultButton2 = 259 gives set 3, index 1, which is No. An unknown set falls
    // back to OkOnly and an out-of-range button to the first.
    int set = style & 7;
    const auto& buttons = set < 6 ? sets[set] : sets[0];
    size_t which = static_cast<size_t>((style >> 8) & 3);
    return which < buttons.size() ? buttons[which] : buttons[0];
}

std::string msgBoxLine(std::string_view text, std::string_view title) {
    std::string line;
    if (!title.empty()) {
        line += title;
        line += ": ";
    }
    line += text;
    return line;
}

void Host::show(Form& form, bool modal) {
    form.show(modal);
}
void Host::hide(Form& form) {
    form.hide();
}
bool Host::unload(Form& form) {
    return form.unload();
}
void Host::repaint(Form& form) {
    form.repaint();
}

namespace {
HeadlessHost& defaultHost() {
    static HeadlessHost h;
    return h;
}
std::atomic<Host*> current{nullptr};
}  // namespace

Host& host() {
    Host* h = current.load();
    return h ? *h : defaultHost();
}

Host* setHost(Host* h) {
    Host* previous = current.exchange(h);
    // Never returns nullptr: an unset previous host is reported as the default host, so passing it
    // back to setHost restores the same state.
    return previous ? previous : &defaultHost();
}

bool displayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace ui
