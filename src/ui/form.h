#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/control.h"

namespace ui {

// Why a form is being unloaded, passed to onQueryUnload (the classic unload-mode numbers).
enum class UnloadMode : int {
    ControlMenu = 0,  // the user closed the window
    FormCode = 1,     // the program called unload()
    AppWindows = 2,   // the session is ending
    TaskManager = 3,  // another program closed it
};

// What a form's change notification is about.
enum class FormEvent {
    Caption,
    Visible,
    Enabled,
    Geometry,
    ControlAdded,    // a control (a control array element) was added after construction
    ControlRemoved,  // a control is being destroyed: drop whatever refers to it, now
    Destroyed,       // the form is being destroyed; its controls are already gone
};

// A window of a program. A program derives its form from Form, declares its controls as members
// (see Control) and wires its handlers in its constructor:
//
//     class frmProc : public ui::Form {
//     public:
//         frmProc() : Form("frmProc", "Procesando") {
//             onLoad = [this] { Form_Load(); };
//             cmdcancelar.onClick = [this] { cmdcancelar_Click(); };
//         }
//         ui::ProgressBar procbar{*this, "procbar"};
//         ui::Button cmdcancelar{*this, "cmdcancelar", "&Cancelar"};
//         ...
//     };
//
// Life cycle: a form starts unloaded. load() loads it (running onLoad once); show() loads it when
// needed, makes it visible and, for a modal show, returns only once the form is unloaded or
// hidden. unload() asks onQueryUnload and onUnload (either may cancel), then hides it and marks it
// unloaded; every control then goes back to the values it had before the first load (its design
// values), so a later show() loads a form as designed and runs onLoad again. The form object
// itself stays usable; onTerminate runs when the program calls terminate().
//
// Only loaded forms run their timers; the current host renders the visible ones.
class Form {
  public:
    using Observer = std::function<void(Form&, FormEvent, Control*)>;

    explicit Form(std::string name, std::string caption = {});
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // Position on the screen and size of the client area, in pixels.
    const Rect& geometry() const { return geometry_; }
    void setGeometry(Rect r);
    void move(int left, int top, int width, int height) { setGeometry({left, top, width, height}); }
    int width() const { return geometry_.width; }
    int height() const { return geometry_.height; }

    // Every control of the form, in construction order (array elements where they were added).
    const std::vector<Control*>& controls() const { return controls_; }
    // The first control named `name` (for an array, element `index`), or nullptr.
    Control* find(const std::string& name, int index = -1) const;

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

    // A disabled form takes no user input: none of its controls is usable(), so clicks, typing
    // and row clicks from a host or a test driver are ignored. Each control keeps its own enabled
    // state meanwhile, so enabling the form again brings back exactly the controls that were
    // enabled. Timers keep running and code may still set values. Unloading restores the state
    // the form had before its first load.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Loads the form if it is not loaded: marks it loaded (its timers start) and runs onLoad.
    void load();
    // Loads the form if needed (onLoad may unload it again; then show does nothing more), makes
    // it visible, asks the host to render it and runs onActivate when it was hidden. A modal show
    // then runs the host's modal loop and returns once the form is unloaded or hidden.
    void show(bool modal = false);
    // Makes the form invisible; it stays loaded (its timers keep running). Ends a modal show.
    void hide();
    // Runs onQueryUnload(cancel, mode) and onUnload(cancel); when neither cancels, hides the form,
    // marks it unloaded, restores the design values of its controls and returns true. Returns
    // false when cancelled, true when the form was not loaded. An unload started while one is
    // running returns false.
    bool unload(UnloadMode mode = UnloadMode::FormCode);
    // Asks the host to draw the form now (a long routine calls this instead of yielding).
    void repaint();
    // Runs onTerminate once per load cycle: for a program that ends a form for good.
    void terminate();

    // Event handlers (empty = no handler).
    std::function<void()> onLoad;
    std::function<void()> onActivate;
    std::function<void(bool& cancel, UnloadMode mode)> onQueryUnload;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onTerminate;

    // Change notification, for hosts. Returns an id for unsubscribe().
    int subscribe(Observer observer);
    void unsubscribe(int id);

    // Every loaded form of the process, in load order: what a host runs timers for.
    static std::vector<Form*> loadedForms();

    // A control array calls this once an element added after construction is complete, so that
    // a host showing the form can render it.
    void controlAdded(Control& c) { notify(FormEvent::ControlAdded, &c); }

  private:
    friend class Control;
    void addControl(Control* c);
    void removeControl(Control* c);
    void notify(FormEvent what, Control* c = nullptr);

    std::string name_;
    std::string caption_, designCaption_;
    Rect geometry_{0, 0, 640, 480}, designGeometry_{};
    std::vector<Control*> controls_;
    bool enabled_ = true, designEnabled_ = true;
    bool loaded_ = false, visible_ = false, everLoaded_ = false, unloading_ = false;
    bool terminated_ = false;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
};

}  // namespace ui
