#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/runtime_error.h"
#include "ui/control.h"
#include "ui/form.h"

namespace ui {

// Controls that share one name and one set of handlers, told apart by their index. Elements may
// sit in different containers and the indexes need not be contiguous:
//     ui::ControlArray<ui::Button> Command1{*this, "Command1", 8};   // elements 0..7 on the form
//     ui::ControlArray<ui::CheckBox> ChkBorrado{"ChkBorrado"};
//     ... in the constructor: ChkBorrado.add(0, FrameToBAL); ChkBorrado.add(1, FrameToFolder);
// Handlers receive the index:  Command1.onClick([this](int i) { Command1_Click(i); });
// The elements are registered with their form when they are added, so a host renders them like
// any other control.
template <typename T>
class ControlArray {
  public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    // Elements 0..count-1 in `parent`, each built as T(parent, name, args...).
    template <typename... Args>
    ControlArray(Parent parent, std::string name, int count, const Args&... args)
        : name_(std::move(name)) {
        for (int i = 0; i < count; ++i)
            add(i, parent, args...);
    }

    // Adds element `index`, built as T(parent, name, args...). Throws support::RuntimeError(360)
    // when that index already exists (the toolkit's "object already loaded").
    template <typename... Args>
    T& add(int index, Parent parent, const Args&... args) {
        if (elements_.count(index))
            throw support::RuntimeError(
                360, "Object already loaded: " + name_ + "(" + std::to_string(index) + ")");
        auto element = std::make_unique<T>(parent, name_, args...);
        element->index_ = index;
        T& ref = *element;
        elements_.emplace(index, std::move(element));
        wire(index, ref);
        ref.form().controlAdded(ref);
        return ref;
    }

    // Element `index`; throws support::RuntimeError(340) when there is none (the toolkit's
    // "control array element does not exist").
    T& operator[](int index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            throw support::RuntimeError(340, "Control array element '" + std::to_string(index) +
                                                 "' doesn't exist: " + name_);
        return *it->second;
    }
    bool contains(int index) const { return elements_.count(index) != 0; }
    int count() const { return static_cast<int>(elements_.size()); }
    // Lowest and highest index (0 and -1 when empty).
    int lbound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int ubound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    const std::string& name() const { return name_; }
    // The indexes in ascending order.
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [i, e] : elements_)
            out.push_back(i);
        return out;
    }

    // Handlers shared by every element, present and added later.
    void onClick(std::function<void(int)> f) { setAll(click_, std::move(f)); }
    void onChange(std::function<void(int)> f) { setAll(change_, std::move(f)); }
    void onKeyPress(std::function<void(int, int&)> f) {
        keyPress_ = std::move(f);
        for (auto& [i, e] : elements_)
            wire(i, *e);
    }

  private:
    void setAll(std::function<void(int)>& slot, std::function<void(int)> f) {
        slot = std::move(f);
        for (auto& [i, e] : elements_)
            wire(i, *e);
    }
    void wire(int index, T& e) {
        if (click_) e.onClick = [this, index] { click_(index); };
        if (change_) e.onChange = [this, index] { change_(index); };
        if (keyPress_) e.onKeyPress = [this, index](int& k) { keyPress_(index, k); };
    }

    std::string name_;
    std::map<int, std::unique_ptr<T>> elements_;
    std::function<void(int)> click_, change_;
    std::function<void(int, int&)> keyPress_;
};

}  // namespace ui
