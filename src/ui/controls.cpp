/*
 * Implements the concrete controls on top of Control. Each setter goes through assign and calls
 * changed with the matching Prop only when the value differs. Setters that stand for a user action
 * (text, check and option values, list index, combo text) then also run onChange or onClick. Typed
 * input passes through typed, which sends each code point through keyPress and applies the result
 * with setText. List code keeps the selection and top row consistent on every insert and erase.
 * Controls with their own state copy it in saveOwnDesign and put it back in restoreOwnDesign,
 * while Control::restoreDesign sends the notification.
 */
#include "ui/controls.h"

#include <algorithm>
#include <cmath>

#include "support/runtime_error.h"
#include "ui/form.h"
#include "ui/utf8.h"

namespace ui {

namespace {

// Marked noreturn, so callers can use it as a one-line guard with nothing after it.
[[noreturn]] void invalidProperty(const std::string& control) {
    throw support::RuntimeError(kErrInvalidProperty, "Invalid property value (" + control + ")");
}

// Sets a string property and notifies; false when it did not change.
template <typename T>
bool assign(T& field, T value) {
    // Returns whether the field changed; callers notify only on true, which is why repeating a
    // value never sends a notification.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace

// --- captioned controls ---

Label::Label(Parent p, std::string name, std::string caption)
    : Control(p, Kind::Label, std::move(name), {0, 0, 100, 17}), caption_(std::move(caption)) {}
void Label::setCaption(std::string text) {
    if (assign(caption_, std::move(text))) changed(Prop::Caption);
}

Button::Button(Parent p, std::string name, std::string caption)
    : Control(p, Kind::Button, std::move(name), {0, 0, 90, 25}), caption_(std::move(caption)) {}
void Button::setCaption(std::string text) {
    if (assign(caption_, std::move(text))) changed(Prop::Caption);
}

Frame::Frame(Parent p, std::string name, std::string caption)
    : Control(p, Kind::Frame, std::move(name), {0, 0, 200, 120}), caption_(std::move(caption)) {}
Frame::~Frame() {
    // A control declared before its frame outlives it and must not go on pointing here.
    for (Control* c : children())
        c->frame_ = nullptr;
}
void Frame::setCaption(std::string text) {
    if (assign(caption_, std::move(text))) changed(Prop::Caption);
}
std::vector<Control*> Frame::children() const {
    std::vector<Control*> out;
    // A linear scan of the form's registry, so children come out in construction order.
    for (Control* c : form().controls())
        if (c->container() == this) out.push_back(c);
    return out;
}

// --- text box ---

TextBox::TextBox(Parent p, std::string name, std::string text)
    : Control(p, Kind::TextBox, std::move(name), {0, 0, 120, 21}), text_(std::move(text)) {}

void TextBox::setText(std::string text) {
    if (!assign(text_, std::move(text))) return;
    // onChange runs after the notification, and only when the text actually differed.
    changed(Prop::Text);
    if (onChange) onChange();
}

// Applies typed characters to `text` through the key handler; backspace deletes one character.
static std::string typed(Control& c, std::string text, std::string_view chars,
                         const std::function<void(std::string)>& apply) {
    // Each character is applied on its own, so onChange fires once per character. Typing "ab" into
    // "x" sets "xa" and then "xab". A key of 0 is dropped without applying anything.
    for (char32_t ch : detail::decodeUtf8(chars)) {
        int key = c.keyPress(static_cast<int>(ch));
        if (key == 0) continue;
        if (key == '\b') {
            // Text is edited as code points, so backspace removes a multi-byte character whole:
            // "añ" becomes "a". On empty text the backspace is skipped.
            auto cps = detail::decodeUtf8(text);
            if (cps.empty()) continue;
            cps.pop_back();
            text.clear();
            for (char32_t k : cps)
                detail::appendUtf8(text, k);
        } else {
            detail::appendUtf8(text, static_cast<char32_t>(key));
        }
        apply(text);
    }
    return text;
}

void TextBox::type(std::string_view chars) {
    // A locked or unusable box ignores typing, but setText from code still changes it.
    if (!usable() || locked_) return;
    typed(*this, text_, chars, [this](std::string t) { setText(std::move(t)); });
}

void TextBox::setLocked(bool on) {
    if (assign(locked_, on)) changed(Prop::Locked);
}
void TextBox::saveOwnDesign() {
    designText_ = text_;
    designLocked_ = locked_;
}
void TextBox::restoreOwnDesign() {
    // Fields are written directly: no onChange runs, and the Prop::All from restoreDesign covers
    // the notification.
    text_ = designText_;
    locked_ = designLocked_;
}

// --- check and option buttons ---

CheckBox::CheckBox(Parent p, std::string name, std::string caption)
    : Control(p, Kind::CheckBox, std::move(name), {0, 0, 120, 17}), caption_(std::move(caption)) {}
void CheckBox::setCaption(std::string text) {
    if (assign(caption_, std::move(text))) changed(Prop::Caption);
}
void CheckBox::setValue(int value) {
    // The value must lie between Unchecked and Grayed; anything outside throws the
    // invalid-property error naming this control.
    if (value < Unchecked || value > Grayed) invalidProperty(name());
    if (!assign(value_, value)) return;
    changed(Prop::Value);
    // Setting the value from code raises onClick just as a user click would.
    if (onClick) onClick();
}
bool CheckBox::click() {
    if (!usable()) return false;
    // Only Checked goes to Unchecked, so a click on a Grayed box makes it Checked.
    setValue(value_ == Checked ? Unchecked : Checked);
    return true;
}
void CheckBox::saveOwnDesign() {
    designCaption_ = caption_;
    designValue_ = value_;
}
void CheckBox::restoreOwnDesign() {
    caption_ = designCaption_;
    value_ = designValue_;
}

OptionButton::OptionButton(Parent p, std::string name, std::string caption)
    : Control(p, Kind::OptionButton, std::move(name), {0, 0, 120, 17}),
      caption_(std::move(caption)) {}
void OptionButton::setCaption(std::string text) {
    if (assign(caption_, std::move(text))) changed(Prop::Caption);
}
void OptionButton::setValue(bool on) {
    // Switching off sends only the Value notification, with no onClick and no effect on other
    // buttons.
    if (!assign(value_, on)) return;
    changed(Prop::Value);
    if (!on) return;
    for (Control* c : form().controls()) {
        // Buttons group by container: those directly on the form share nullptr. Each one cleared
        // gets its own Value notification but not its onClick.
        if (c == this || c->kind() != Kind::OptionButton || c->container() != container()) continue;
        auto* other = static_cast<OptionButton*>(c);
        if (other->value_) {
            other->value_ = false;
            other->changed(Prop::Value);
        }
    }
    // onClick runs after the whole group is updated, so the handler sees exactly one button on.
    if (onClick) onClick();
}
bool OptionButton::click() {
    if (!usable()) return false;
    setValue(true);
    return true;
}
void OptionButton::saveOwnDesign() {
    designCaption_ = caption_;
    designValue_ = value_;
}
void OptionButton::restoreOwnDesign() {
    caption_ = designCaption_;
    value_ = designValue_;
}

// --- lists ---

ListControl::ListControl(Parent p, Kind kind, std::string name, Rect geometry)
    : Control(p, kind, std::move(name), geometry) {}

std::string ListControl::list(int i) const {
    // Out-of-range reads give an empty string rather than an error.
    if (i < 0 || i >= listCount()) return {};
    return items_[static_cast<size_t>(i)];
}

void ListControl::setListIndex(int i) {
    // -1 means no selection.
    if (i < -1 || i >= listCount()) invalidProperty(name());
    if (i == listIndex_) return;
    listIndex_ = i;
    // selectionChanged runs before the ListIndex notification, so a combo's text is already
    // updated and notified when observers hear of the new index.
    selectionChanged();
    changed(Prop::ListIndex);
    if (onClick) onClick();
}

void ListControl::setTopIndex(int i) {
    // The top row must be an existing entry, except that 0 is accepted on an empty list.
    if (i < 0 || (i >= listCount() && !(i == 0 && items_.empty()))) invalidProperty(name());
    if (assign(topIndex_, i)) changed(Prop::TopIndex);
}

void ListControl::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    listIndex_ = -1;
    topIndex_ = 0;
    // Replacing the entries clears the selection and scroll position without raising onClick.
    selectionChanged();
    changed(Prop::Items);
}

void ListControl::insertItem(std::string text, int at) {
    // -1 appends; so does an index equal to the count.
    if (at == -1) at = listCount();
    if (at < 0 || at > listCount())
        throw support::RuntimeError(kErrInvalidCall, "Invalid procedure call or argument");
    items_.insert(items_.begin() + at, std::move(text));
    // The selection follows its entry. With entries a, b and b selected (1), inserting at 0 moves
    // the selection to 2. This gets no ListIndex notification of its own, only Items.
    if (listIndex_ >= at) ++listIndex_;
    changed(Prop::Items);
}

void ListControl::eraseItem(int i) {
    if (i < 0 || i >= listCount())
        throw support::RuntimeError(kErrInvalidCall, "Invalid procedure call or argument");
    items_.erase(items_.begin() + i);
    bool selectionLost = listIndex_ == i;
    if (selectionLost)
        listIndex_ = -1;
    else if (listIndex_ > i)
        --listIndex_;
    // The top row is pulled back onto the last entry. Erasing from a, b, c with top row 2 leaves
    // top row 1.
    if (topIndex_ > 0 && topIndex_ >= listCount()) topIndex_ = listCount() - 1;
    // selectionChanged runs only when the selected entry itself was erased; a shifted index keeps
    // the same entry, so the text stays.
    if (selectionLost) selectionChanged();
    changed(Prop::Items);
}

void ListControl::saveOwnDesign() {
    designItems_ = items_;
    designListIndex_ = listIndex_;
    designTopIndex_ = topIndex_;
}
void ListControl::restoreOwnDesign() {
    items_ = designItems_;
    listIndex_ = designListIndex_;
    topIndex_ = designTopIndex_;
}

ListBox::ListBox(Parent p, std::string name)
    : ListControl(p, Kind::ListBox, std::move(name), {0, 0, 120, 100}) {}

ComboBox::ComboBox(Parent p, std::string name, Style style)
    : ListControl(p, Kind::ComboBox, std::move(name), {0, 0, 120, 21}), style_(style) {}

void ComboBox::clear() {
    // setItems already empties a drop-down list's text through selectionChanged; the next line
    // then also empties an editable box's text. No onChange is raised.
    setItems({});
    if (assign(text_, std::string())) changed(Prop::Text);
}

void ComboBox::setText(std::string text) {
    if (style_ == Style::DropDownList) {
        // A drop-down list accepts only the text of an existing entry. The first matching entry is
        // selected through setListIndex, which raises onClick.
        for (int i = 0; i < listCount(); ++i) {
            if (items()[static_cast<size_t>(i)] == text) {
                setListIndex(i);
                return;
            }
        }
        throw support::RuntimeError(kErrReadOnlyProperty, "'Text' property is read-only");
    }
    if (!assign(text_, std::move(text))) return;
    changed(Prop::Text);
    if (onChange) onChange();
}

void ComboBox::selectionChanged() {
    // Choosing an entry puts its text in the box; an editable box keeps what was typed when the
    // selection is merely cleared.
    std::string next = listIndex() >= 0                ? list(listIndex())
                       : style_ == Style::DropDownList ? std::string()
                                                       : text_;
    if (assign(text_, std::move(next))) changed(Prop::Text);
}

void ComboBox::type(std::string_view chars) {
    if (!usable()) return;
    // A drop-down list takes no typed text: the keys reach onKeyPress only, and their results are
    // ignored.
    if (style_ == Style::DropDownList) {
        for (char32_t ch : detail::decodeUtf8(chars))
            keyPress(static_cast<int>(ch));
        return;
    }
    typed(*this, text_, chars, [this](std::string t) { setText(std::move(t)); });
}

void ComboBox::saveOwnDesign() {
    ListControl::saveOwnDesign();
    designText_ = text_;
}
void ComboBox::restoreOwnDesign() {
    ListControl::restoreOwnDesign();
    text_ = designText_;
}

// --- list view ---

ListView::ListView(Parent p, std::string name)
    : Control(p, Kind::ListView, std::move(name), {0, 0, 300, 150}) {}

void ListView::addColumn(std::string header, int width) {
    columns_.push_back(std::move(header));
    // A negative width is stored as 0.
    widths_.push_back(std::max(0, width));
    changed(Prop::Columns);
}
void ListView::clearColumns() {
    // Clearing when there are no columns sends nothing.
    if (columns_.empty()) return;
    columns_.clear();
    widths_.clear();
    changed(Prop::Columns);
}
std::string ListView::cell(int i, int j) const {
    if (i < 0 || i >= rowCount() || j < 0) return {};
    const auto& row = rows_[static_cast<size_t>(i)];
    // Rows may be shorter than the column count; missing cells read as empty.
    return static_cast<size_t>(j) < row.size() ? row[static_cast<size_t>(j)] : std::string();
}
void ListView::addRow(std::vector<std::string> cells) {
    rows_.push_back(std::move(cells));
    changed(Prop::Items);
}
void ListView::removeRow(int i) {
    if (i < 0 || i >= rowCount())
        throw support::RuntimeError(kErrInvalidCall, "Invalid procedure call or argument");
    rows_.erase(rows_.begin() + i);
    // Same index shifting as for list entries, but with no selection event.
    if (listIndex_ == i)
        listIndex_ = -1;
    else if (listIndex_ > i)
        --listIndex_;
    if (topIndex_ > 0 && topIndex_ >= rowCount()) topIndex_ = rowCount() - 1;
    changed(Prop::Items);
}
void ListView::clearRows() {
    rows_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    changed(Prop::Items);
}
void ListView::setListIndex(int i) {
    if (i < -1 || i >= rowCount()) invalidProperty(name());
    // Setting the index from code sends only a notification. Only clickRow raises onClick, and it
    // does so even when that row was already selected.
    if (assign(listIndex_, i)) changed(Prop::ListIndex);
}
bool ListView::clickRow(int i) {
    if (!usable() || i < 0 || i >= rowCount()) return false;
    setListIndex(i);
    if (onClick) onClick();
    return true;
}
void ListView::ensureVisible(int i) {
    if (i < 0 || i >= rowCount()) invalidProperty(name());
    // The row is not compared with the current top row.
    topIndex_ = i;
    // Always notify: the user may have scrolled away since the last call.
    changed(Prop::TopIndex);
}
void ListView::saveOwnDesign() {
    designColumns_ = columns_;
    designWidths_ = widths_;
    designRows_ = rows_;
    designListIndex_ = listIndex_;
    designTopIndex_ = topIndex_;
}
void ListView::restoreOwnDesign() {
    columns_ = designColumns_;
    widths_ = designWidths_;
    rows_ = designRows_;
    listIndex_ = designListIndex_;
    topIndex_ = designTopIndex_;
}

// --- progress bar, shape ---

ProgressBar::ProgressBar(Parent p, std::string name)
    : Control(p, Kind::ProgressBar, std::move(name), {0, 0, 200, 20}) {}

void ProgressBar::setRange(double min, double max) {
    // Requires finite bounds with min strictly below max; NaN fails these tests too.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) invalidProperty(name());
    // The clamp uses the new bounds, computed before the unchanged-range check.
    double value = std::clamp(value_, min, max);
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    // Range is notified before Value, so a host knows the new bounds when it reads the clamped
    // value. For example, value 50 with setRange(0, 10) sends Range and then Value 10.
    changed(Prop::Range);
    if (assign(value_, value)) changed(Prop::Value);
}
void ProgressBar::setValue(double value) {
    // The value must lie inside the current range, ends included.
    if (!std::isfinite(value) || value < min_ || value > max_) invalidProperty(name());
    if (assign(value_, value)) changed(Prop::Value);
}
void ProgressBar::saveOwnDesign() {
    designMin_ = min_;
    designMax_ = max_;
    designValue_ = value_;
}
void ProgressBar::restoreOwnDesign() {
    min_ = designMin_;
    max_ = designMax_;
    value_ = designValue_;
}

Shape::Shape(Parent p, std::string name, Outline outline)
    : Control(p, Kind::Shape, std::move(name), {0, 0, 30, 30}) {
    props_.outline = outline;
}
void Shape::setOutline(Outline o) {
    // The outline is reported as a Geometry change.
    if (assign(props_.outline, o)) changed(Prop::Geometry);
}
void Shape::setFillColor(Color c) {
    if (assign(props_.fill, c)) changed(Prop::Color);
}
void Shape::setFilled(bool on) {
    if (assign(props_.filled, on)) changed(Prop::Color);
}
void Shape::setBackColor(Color c) {
    if (assign(props_.back, c)) changed(Prop::Color);
}
void Shape::setBorderColor(Color c) {
    if (assign(props_.border, c)) changed(Prop::Color);
}

// --- timer ---

Timer::Timer(Parent p, std::string name, int intervalMs, bool enabled)
    : Control(p, Kind::Timer, std::move(name), {0, 0, 0, 0}) {
    // The Control base is already constructed and registered when a negative interval throws here.
    if (intervalMs < 0) invalidProperty(this->name());
    interval_ = intervalMs;
    // Disabling goes through setEnabled, so propertyChanged restarts the countdown; the explicit
    // restart covers a timer left enabled, which sends no notification.
    setEnabled(enabled);
    restart();
}

void Timer::setInterval(int ms) {
    if (ms < 0) invalidProperty(name());
    if (assign(interval_, ms)) changed(Prop::Interval);
}

bool Timer::active() const {
    // An interval of 0 stops the timer, as does a form that is not loaded.
    return enabled() && interval_ > 0 && form().loaded();
}

void Timer::restart() {
    // The due time counts from now; an interval of 500 makes it due 500 ms later.
    due_ = Clock::now() + std::chrono::milliseconds(interval_);
}

void Timer::propertyChanged(Prop what) {
    // Enabling, a new interval and a design restore each start a full interval again.
    if (what == Prop::Enabled || what == Prop::Interval || what == Prop::All) restart();
}

void Timer::restoreOwnDesign() {
    interval_ = designInterval_;
}

bool Timer::tick() {
    // A nested tick() from inside onTimer returns false instead of re-entering.
    if (!active() || inTick_) return false;
    inTick_ = true;
    struct Reset {
        Timer& t;
        // The destructor clears the flag and restarts even when onTimer throws, so the next due
        // time counts from the end of the handler.
        ~Reset() {
            t.inTick_ = false;
            t.restart();
        }
    } reset{*this};
    if (onTimer) onTimer();
    return true;
}

// --- pictures ---

Picture::Picture(Parent p, std::string name, std::string file)
    : Picture(p, Kind::Picture, std::move(name), std::move(file)) {}
// Lets AnimatedPicture reuse the picture state under its own Kind.
Picture::Picture(Parent p, Kind kind, std::string name, std::string file)
    : Control(p, kind, std::move(name), {0, 0, 32, 32}), file_(std::move(file)) {}
void Picture::setFile(std::string file) {
    if (assign(file_, std::move(file))) changed(Prop::Picture);
}
void Picture::setStretch(bool on) {
    if (assign(stretch_, on)) changed(Prop::Picture);
}
void Picture::saveOwnDesign() {
    designFile_ = file_;
    designStretch_ = stretch_;
}
void Picture::restoreOwnDesign() {
    file_ = designFile_;
    stretch_ = designStretch_;
}

AnimatedPicture::AnimatedPicture(Parent p, std::string name, std::string file)
    : Picture(p, Kind::AnimatedPicture, std::move(name), std::move(file)) {}

}  // namespace ui
