#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/host.h"

namespace ui {

// Runs every due timer of every loaded form once, in load order and construction order, and
// returns when the earliest active timer is due next (time_point::max() when none is active).
// Forms and timers that a handler unloads or destroys meanwhile are skipped. Both hosts use it.
std::chrono::steady_clock::time_point runDueTimers();

// The host without windows: the default, and what tests drive forms with.
// - yield() runs due timers (at most every ~15 ms) and never sleeps.
// - Message boxes are written to standard error as one line each (see msgBoxLine) and recorded;
//   each is answered from the queued answers, else with its default button (defaultAnswer).
// - Input boxes are recorded and answered from the queued inputs, else with their default text.
// - A modal show first calls the modal driver (when set) with the form, then runs due timers,
//   sleeping until the next one is due, until the form is unloaded or hidden. When no timer of
//   any loaded form is active nothing could ever close it: the show then returns with the form
//   still loaded and writes a note to standard error rather than hanging.
class HeadlessHost : public Host {
  public:
    struct Message {
        std::string text;
        int style;
        std::string title;
        MsgResult answer;
    };
    struct Input {
        std::string prompt, title, defaultText, answer;
    };

    void yield() override;
    MsgResult msgBox(std::string_view text, int style, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override;

    void formShown(Form& form) override;
    void formUnloaded(Form& form) override;
    void runModal(Form& form) override;
    void repaintForm(Form& form) override;

    // For tests and unattended runs.
    void queueAnswer(MsgResult answer) { answers_.push_back(answer); }
    void queueInput(std::string text) { inputs_.push_back(std::move(text)); }
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<Input>& inputs() const { return inputLog_; }
    // Forgets recorded boxes and queued answers.
    void clear();
    // Whether message boxes are also written to standard error (default true).
    void setEcho(bool on) { echo_ = on; }
    // Called at the start of every modal show with the shown form; it may act like a user (click
    // buttons, type) and so unload the form.
    void setModalDriver(std::function<void(Form&)> driver) { modalDriver_ = std::move(driver); }
    // How many times repaint was asked for.
    int repaints() const { return repaints_; }

  private:
    std::chrono::steady_clock::time_point lastYield_{};
    std::deque<MsgResult> answers_;
    std::deque<std::string> inputs_;
    std::vector<Message> messages_;
    std::vector<Input> inputLog_;
    bool echo_ = true;
    std::function<void(Form&)> modalDriver_;
    int repaints_ = 0;
};

}  // namespace ui
