/*
 * Implements the windowless host: yield() runs due timers at most every 15 ms, and message and
 * input boxes are answered from queues that tests fill, else from the box's default, with every
 * box recorded. runDueTimers is shared with the Qt host. It walks snapshots of the form and
 * control lists and re-checks each pointer against the live lists, because a tick may load, unload
 * or destroy forms and controls. runModal alternates running timers with sleeping until the next
 * one is due, so a form that only a timer closes still finishes. clear() resets the recorded state
 * between runs.
 */
#include "ui/headless_host.h"

#include <algorithm>
#include <iostream>
#include <thread>

#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

using Clock = std::chrono::steady_clock;

namespace {
// Yields closer together than this return at once: for example, calls at 0, 10 and 20 ms run
// timers at 0 and 20 ms only.
constexpr auto kYieldPeriod = std::chrono::milliseconds(15);

bool stillLoaded(Form* f) {
    auto forms = Form::loadedForms();
    return std::find(forms.begin(), forms.end(), f) != forms.end();
}
}  // namespace

Clock::time_point runDueTimers() {
    const auto now = Clock::now();
    // Handlers may load, unload or destroy forms: work on snapshots and re-check each pointer
    // against the live lists (by address only) before touching it.
    for (Form* f : Form::loadedForms()) {
        if (!stillLoaded(f)) continue;
        std::vector<Control*> controls = f->controls();
        for (Control* c : controls) {
            if (!stillLoaded(f)) break;
            const auto& live = f->controls();
            if (std::find(live.begin(), live.end(), c) == live.end()) continue;
            if (c->kind() != Control::Kind::Timer) continue;
            auto* t = static_cast<Timer*>(c);
            if (t->active() && t->due() <= now) t->tick();
        }
    }
    // The next due time is computed in a second pass after all ticks, so an interval changed by a
    // handler, or a timer it stopped, is taken into account.
    auto next = Clock::time_point::max();
    for (Form* f : Form::loadedForms())
        for (Control* c : f->controls())
            if (c->kind() == Control::Kind::Timer) {
                auto* t = static_cast<Timer*>(c);
                // Example: active timers due at +30 ms and +80 ms give +30 ms. With none active,
                // max() is returned, which runModal reads as nothing left to wait for.
                if (t->active() && !t->running()) next = std::min(next, t->due());
            }
    return next;
}

void HeadlessHost::yield() {
    auto now = Clock::now();
    if (now - lastYield_ < kYieldPeriod) return;
    lastYield_ = now;
    runDueTimers();
}

MsgResult HeadlessHost::msgBox(std::string_view text, int style, std::string_view title) {
    MsgResult answer = defaultAnswer(style);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (echo_) std::cerr << msgBoxLine(text, title) << std::endl;
    messages_.push_back({std::string(text), style, std::string(title), answer});
    return answer;
}

std::string HeadlessHost::inputBox(std::string_view prompt, std::string_view title,
                                   std::string_view defaultText) {
    std::string answer(defaultText);
    if (!inputs_.empty()) {
        answer = std::move(inputs_.front());
        inputs_.pop_front();
    }
    inputLog_.push_back(
        {std::string(prompt), std::string(title), std::string(defaultText), answer});
    return answer;
}

void HeadlessHost::formShown(Form&) {}
void HeadlessHost::formUnloaded(Form&) {}
void HeadlessHost::repaintForm(Form&) {
    ++repaints_;
}

void HeadlessHost::runModal(Form& form) {
    if (modalDriver_) modalDriver_(form);
    while (form.loaded() && form.visible()) {
        auto next = runDueTimers();
        // A tick may have closed the form. Checking again before sleeping avoids waiting for a
        // timer that is no longer needed.
        if (!form.loaded() || !form.visible()) break;
        if (next == Clock::time_point::max()) {
            std::cerr << "ui: modal form " << form.name()
                      << " has nothing left that could close it; returning" << std::endl;
            return;
        }
        // Waiting is what a modal show is for; sleeping here never slows down yield().
        std::this_thread::sleep_until(next);
    }
}

// Echo, the modal driver and the last yield time are left as they are.
void HeadlessHost::clear() {
    answers_.clear();
    inputs_.clear();
    messages_.clear();
    inputLog_.clear();
    repaints_ = 0;
}

}  // namespace ui
