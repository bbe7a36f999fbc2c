#pragma once

#include <memory>
#include <string>

#include "ui/host.h"

class QWidget;

namespace ui {
class Control;
}

namespace ui::qt {

// The Qt Widgets host: renders any form from its controls (absolute positions, frames as group
// boxes, each widget named after its control, "name(index)" for array elements) and keeps the
// two in step both ways: a property change updates the widget, a user's edit or click updates
// the control and runs its handler. Timers of loaded forms run from the event loop, from yield()
// and from modal loops. A form's window is built when it is first shown and destroyed when it
// is unloaded; closing the window asks the form to unload (UnloadMode::ControlMenu).
class QtHost : public Host {
  public:
    QtHost();
    ~QtHost() override;

    void yield() override;
    MsgResult msgBox(std::string_view text, int style, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override;
    void formShown(Form& form) override;
    void formUnloaded(Form& form) override;
    void runModal(Form& form) override;
    void repaintForm(Form& form) override;

    // The window of a shown form, or nullptr when it has none.
    QWidget* windowOf(const Form& form) const;
    // The widget of a control of a shown form, or nullptr.
    QWidget* widgetOf(const Control& control) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Creates the QApplication when there is none yet (argc and argv must outlive it) and a QtHost,
// and makes that host the current one. Call once at start-up, before any form is shown; later
// calls return the same host. Requires a display (see ui::displayPresent) or QT_QPA_PLATFORM.
QtHost& install(int& argc, char** argv);
// Puts the headless host back and destroys what install() created. Forms shown meanwhile lose
// their windows.
void uninstall();

// Installs the Qt host as install() does, for a program whose windows a person must see: only
// when a display is present (ui::displayPresent) and Qt can open it. Otherwise returns nullptr
// and leaves the current host as it is, so the program goes on without windows. Qt ends the
// process when it cannot open its display (a stale remote session, a service with DISPLAY set),
// so that is tried first in a child process (given up after 10 seconds). Call at start-up,
// before the program starts threads of its own.
QtHost* installForDisplay(int& argc, char** argv);

// Whether Qt can open its platform (the display, or the one QT_QPA_PLATFORM names) in this
// process: true at once when an application object exists, else learnt from a child process
// that tries, its messages discarded.
bool canOpenPlatform(int& argc, char** argv);

// Renders the window of `form` to a PNG file at `path` (the form must be shown with the Qt host
// current). The image has the size of the form's client area. Returns false when the form has no
// window or the file cannot be written.
bool grabToPng(const Form& form, const std::string& path);

}  // namespace ui::qt
