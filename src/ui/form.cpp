/*
 * Runs a form's life cycle. Loaded forms are kept in a process-wide registry. The first load()
 * takes a snapshot of the design state, and unload() brings the controls and the form's own
 * caption, geometry and enabled state back to it. Changes reach hosts through observers, and the
 * host is told about shows, unloads and repaints.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/host.h"

namespace ui {

namespace {
std::vector<Form*>& registry() {
    static std::vector<Form*> forms;
    return forms;
}
}  // namespace

Form::Form(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {}

Form::~Form() {
    // The form is removed from the registry so that loadedForms() never returns a destroyed form.
    std::erase(registry(), this);
    notify(FormEvent::Destroyed);
}

std::vector<Form*> Form::loadedForms() {
    return registry();
}

void Form::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(FormEvent::Caption);
}

void Form::setGeometry(Rect r) {
    if (r == geometry_) return;
    geometry_ = r;
    notify(FormEvent::Geometry);
}

void Form::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    notify(FormEvent::Enabled);
}

// Name and index must both match; the first control in construction order wins.
Control* Form::find(const std::string& name, int index) const {
    for (Control* c : controls_)
        if (c->name() == name && c->index() == index) return c;
    return nullptr;
}

void Form::load() {
    if (loaded_) return;
    if (!everLoaded_) {
        // Whatever the constructor set up is the design; unload() comes back to it.
        designCaption_ = caption_;
        designGeometry_ = geometry_;
        designEnabled_ = enabled_;
        for (Control* c : controls_)
            c->saveDesign();
        everLoaded_ = true;
    }
    loaded_ = true;
    // This re-arms terminate() for the new load cycle.
    terminated_ = false;
    registry().push_back(this);
    for (Control* c : controls_)
        if (c->kind() == Control::Kind::Timer) static_cast<Timer*>(c)->restart();
    if (onLoad) onLoad();
}

void Form::show(bool modal) {
    load();
    if (!loaded_) return;  // onLoad unloaded it
    bool wasVisible = visible_;
    if (!visible_) {
        visible_ = true;
        notify(FormEvent::Visible);
    }
    host().formShown(*this);
    // onActivate runs only on a change from hidden to visible; a second show only tells the host
    // again.
    if (!wasVisible && onActivate) onActivate();
    // The form may have been unloaded or hidden by onActivate; then no modal loop is started.
    if (modal && loaded_ && visible_) host().runModal(*this);
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    notify(FormEvent::Visible);
}

bool Form::unload(UnloadMode mode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    // The guard clears unloading_ on every exit, including a cancel or an exception from a
    // handler.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{unloading_};

    bool cancel = false;
    if (onQueryUnload) onQueryUnload(cancel, mode);
    if (cancel) return false;
    if (onUnload) onUnload(cancel);
    if (cancel) return false;

    // The form is hidden and taken out of the registry before controls are restored, so hosts stop
    // rendering it and its timers stop first.
    hide();
    loaded_ = false;
    std::erase(registry(), this);
    host().formUnloaded(*this);
    for (Control* c : controls_)
        c->restoreDesign();
    // The form's own values go through their setters, so observers see each change.
    setCaption(designCaption_);
    setGeometry(designGeometry_);
    setEnabled(designEnabled_);
    return true;
}

void Form::repaint() {
    if (visible_) host().repaintForm(*this);
}

void Form::terminate() {
    if (terminated_) return;
    terminated_ = true;
    if (onTerminate) onTerminate();
}

int Form::subscribe(Observer observer) {
    observers_.emplace_back(nextObserverId_, std::move(observer));
    // Ids start at 1 and only increase, so an id is never reused.
    return nextObserverId_++;
}

void Form::unsubscribe(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void Form::addControl(Control* c) {
    controls_.push_back(c);
}

void Form::removeControl(Control* c) {
    std::erase(controls_, c);
    // The notification comes after the removal, so observers already see controls() without c.
    notify(FormEvent::ControlRemoved, c);
}

void Form::notify(FormEvent what, Control* c) {
    // The copy lets an observer subscribe or unsubscribe during a notification without breaking
    // the loop.
    auto observers = observers_;
    for (auto& [id, observer] : observers)
        observer(*this, what, c);
}

}  // namespace ui
