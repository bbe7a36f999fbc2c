#pragma once

#include <string>
#include <string_view>

namespace ui {

class Form;

// Message box styles: one button set, optionally plus one icon and one default button.
//     ui::msgBox("¿Continuar?", ui::mb::YesNo | ui::mb::Question, "Tessel")
namespace mb {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton1 = 0;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
}  // namespace mb

// The button that closed a message box (the classic numbers).
enum class MsgResult : int {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// The button a message box of `style` presses when the user just confirms it: its default button
// (the first button, or the second/third with DefaultButton2/3 when the set has that many).
MsgResult defaultAnswer(int style);
// The title and message joined as one log line, the way hosts without windows report a box:
// "title: text" (just the text without a title).
std::string msgBoxLine(std::string_view text, std::string_view title);

// What the program logic sees of the windowing system. There is one current host per process,
// chosen at start-up (ui::setHost, or ui::qt::install for windows); the default is a headless
// host that needs no display.
class Host {
  public:
    virtual ~Host() = default;

    // Lets pending window events (clicks on a Cancel button, repaints) and due timers run.
    // Cheap enough to call once per record: it does real work at most every ~15 ms and returns
    // at once otherwise. It never sleeps, whether a window is shown or not, so an unattended run
    // goes at full speed; a routine whose description asks for a pause sleeps itself
    // (std::this_thread::sleep_for) and then yields.
    virtual void yield() = 0;

    // Shows a message box and returns the button pressed.
    virtual MsgResult msgBox(std::string_view text, int style = mb::OkOnly,
                             std::string_view title = {}) = 0;
    // Asks for one line of text; returns it, or "" when the user cancels (as the classic input
    // box did: a cancelled box and an empty answer look the same).
    virtual std::string inputBox(std::string_view prompt, std::string_view title = {},
                                 std::string_view defaultText = {}) = 0;

    // Conveniences for the Form calls of the same names.
    void show(Form& form, bool modal = false);
    void hide(Form& form);
    bool unload(Form& form);
    void repaint(Form& form);

    // Hooks Form calls; programs call the Form members instead.
    // The form became visible, or show() was called on a visible form (bring it to the front).
    virtual void formShown(Form& form) = 0;
    // The form was unloaded: drop its window and stop following the form and its controls.
    virtual void formUnloaded(Form& form) = 0;
    // Runs until the form is no longer loaded or no longer visible, running events and timers.
    virtual void runModal(Form& form) = 0;
    // Draws the form now.
    virtual void repaintForm(Form& form) = 0;
};

// The current host (the headless host until another is set).
Host& host();
// Makes `h` the current host, or the default headless host for nullptr; returns the previous one.
// The caller keeps ownership and must keep `h` alive while it is current.
Host* setHost(Host* h);

// Whether a display a person can see is available to open windows on: DISPLAY or WAYLAND_DISPLAY
// is set and not empty. QT_QPA_PLATFORM alone (offscreen in the tests) does not count: a program
// that opened its window there would wait for a user who can never close it.
bool displayPresent();

// Shorthands for the current host.
inline void yield() {
    host().yield();
}
inline MsgResult msgBox(std::string_view text, int style = mb::OkOnly,
                        std::string_view title = {}) {
    return host().msgBox(text, style, title);
}
inline std::string inputBox(std::string_view prompt, std::string_view title = {},
                            std::string_view defaultText = {}) {
    return host().inputBox(prompt, title, defaultText);
}

}  // namespace ui
