/*
 * Implements the base control: setters that store a value and notify only when it changes, the
 * usable() test that climbs through the enclosing frames to the form, observer registration, and a
 * design snapshot that a form takes before first load and puts back on unload. Each control
 * registers itself with its form when constructed and deregisters when destroyed, so the form's
 * list mirrors the live controls in construction order.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

Parent::Parent(Form& f) : form(&f), frame(nullptr) {}
// The form is taken from the frame itself, so a control inside a frame always belongs to that
// frame's form.
Parent::Parent(Frame& f) : form(&f.form()), frame(&f) {}

Control::Control(Parent parent, Kind kind, std::string name, Rect defaultGeometry)
    : kind_(kind),
      name_(std::move(name)),
      form_(parent.form),
      frame_(parent.frame),
      geometry_(defaultGeometry) {
    // This runs in the base constructor, before the derived part of the control is built.
    form_->addControl(this);
}

Control::~Control() {
    form_->removeControl(this);
}

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed(Prop::Enabled);
}

void Control::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    changed(Prop::Visible);
}

bool Control::usable() const {
    // frame_ is itself a Control, so the loop climbs through nested frames. For example, a button
    // inside an enabled frame that sits in a hidden frame is not usable.
    for (const Control* c = this; c; c = c->frame_)
        if (!c->enabled_ || !c->visible_) return false;
    return form_->enabled();
}

void Control::setGeometry(Rect r) {
    if (geometry_ == r) return;
    geometry_ = r;
    changed(Prop::Geometry);
}

void Control::setToolTip(std::string tip) {
    if (toolTip_ == tip) return;
    toolTip_ = std::move(tip);
    changed(Prop::ToolTip);
}

void Control::setFocus() {
    changed(Prop::Focus);
}

bool Control::click() {
    if (!usable()) return false;
    if (onClick) onClick();
    return true;
}

// The handler takes the key by reference, so the returned value is whatever it left there. Unlike
// click(), no usable() check is made here.
int Control::keyPress(int keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
    return keyAscii;
}

int Control::subscribe(Observer observer) {
    observers_.emplace_back(nextObserverId_, std::move(observer));
    // Ids start at 1 and only ever increase, so an id is never handed out twice.
    return nextObserverId_++;
}

void Control::unsubscribe(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void Control::changed(Prop what) {
    // The subclass hook runs before any observer; Timer, for instance, restarts its countdown
    // before a host hears of the change.
    propertyChanged(what);
    // An observer may unsubscribe (or subscribe) while being notified: walk a copy.
    auto observers = observers_;
    for (auto& [id, observer] : observers)
        observer(*this, what);
}

void Control::saveDesign() {
    design_ = {enabled_, visible_, geometry_, toolTip_};
    hasDesign_ = true;
    saveOwnDesign();
}

void Control::restoreDesign() {
    // Restoring before any save leaves the current values as they are.
    if (!hasDesign_) return;
    enabled_ = design_.enabled;
    visible_ = design_.visible;
    geometry_ = design_.geometry;
    toolTip_ = design_.toolTip;
    restoreOwnDesign();
    // The fields are written directly, without per-property notifications or events, and then a
    // single Prop::All tells hosts to re-read everything.
    changed(Prop::All);
}

}  // namespace ui
