#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

// The concrete controls. Every setter sends a change notification only when the value changes.
// Where the programs' toolkit raised run-time error 380 ("Invalid property value") for a value
// out of range, these setters throw support::RuntimeError(380) and leave the control unchanged,
// so a program's error trap sees the same error it was written for.

namespace ui {

// Error numbers thrown by the controls.
inline constexpr int kErrInvalidCall = 5;         // e.g. removing a list entry that isn't there
inline constexpr int kErrPathNotFound = 76;       // file list box pointed at a missing folder
inline constexpr int kErrInvalidProperty = 380;   // list index or progress value out of range
inline constexpr int kErrReadOnlyProperty = 383;  // text of a drop-down list that is no entry

class Label : public Control {
  public:
    Label(Parent p, std::string name, std::string caption = {});
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

  private:
    void saveOwnDesign() override { designCaption_ = caption_; }
    void restoreOwnDesign() override { caption_ = designCaption_; }
    std::string caption_, designCaption_;
};

class Button : public Control {
  public:
    Button(Parent p, std::string name, std::string caption = {});
    // The caption may hold one '&' before the access-key letter ("&Importar"); "&&" is a literal &.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

  private:
    void saveOwnDesign() override { designCaption_ = caption_; }
    void restoreOwnDesign() override { caption_ = designCaption_; }
    std::string caption_, designCaption_;
};

class TextBox : public Control {
  public:
    TextBox(Parent p, std::string name, std::string text = {});
    const std::string& text() const { return text_; }
    // Changes the text and runs onChange when it differs (from code as from the user).
    void setText(std::string text);
    // The user typing: each character goes through keyPress() (onKeyPress may discard or replace
    // it) and is appended; onChange runs per applied character. Ignored when not usable().
    void type(std::string_view chars);
    // A locked box shows its text but the user cannot edit it.
    bool locked() const { return locked_; }
    void setLocked(bool on);

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::string text_, designText_;
    bool locked_ = false, designLocked_ = false;
};

class CheckBox : public Control {
  public:
    enum State { Unchecked = 0, Checked = 1, Grayed = 2 };
    CheckBox(Parent p, std::string name, std::string caption = {});
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    int value() const { return value_; }
    bool checked() const { return value_ == Checked; }
    // Sets 0, 1 or 2 (anything else throws 380) and runs onClick when the value changes, as a
    // user's click would.
    void setValue(int value);
    // The user's click: toggles checked/unchecked (a grayed box becomes checked), then onClick.
    bool click() override;

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::string caption_, designCaption_;
    int value_ = Unchecked, designValue_ = Unchecked;
};

// Option buttons sharing a container (the form or one frame) are mutually exclusive.
class OptionButton : public Control {
  public:
    OptionButton(Parent p, std::string name, std::string caption = {});
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    bool value() const { return value_; }
    // true: selects this button, clears the other option buttons of its container and runs
    // onClick (only when it was not already selected). false: clears it, no event.
    void setValue(bool on);
    // The user's click: setValue(true).
    bool click() override;

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::string caption_, designCaption_;
    bool value_ = false, designValue_ = false;
};

// Shared by the list box, the combo box and the file list box: an ordered list of text entries,
// a selection (list index, -1 for none) and, for lists, the first visible entry (top index).
class ListControl : public Control {
  public:
    int listCount() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    // The entry at i, or "" when there is none (as the programs' toolkit did).
    std::string list(int i) const;
    int listIndex() const { return listIndex_; }
    // -1 clears the selection; another value outside 0..listCount()-1 throws 380. Runs onClick
    // when the index changes (selecting from code raises the event, as the user's choice would).
    virtual void setListIndex(int i);
    int topIndex() const { return topIndex_; }
    // Scrolls so that entry i is the first visible one; throws 380 when there is no entry i.
    void setTopIndex(int i);

  protected:
    ListControl(Parent p, Kind kind, std::string name, Rect geometry);
    // Replaces all entries; the selection is cleared and the top index reset, without events.
    void setItems(std::vector<std::string> items);
    void insertItem(std::string text, int at);
    void eraseItem(int i);
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    // Keeps derived state (a combo's text) in step after the selection or entries changed.
    virtual void selectionChanged() {}

  private:
    std::vector<std::string> items_, designItems_;
    int listIndex_ = -1, designListIndex_ = -1;
    int topIndex_ = 0, designTopIndex_ = 0;
};

class ListBox : public ListControl {
  public:
    ListBox(Parent p, std::string name);
    // Inserts text at `at` (default: the end); the selection follows its entry. `at` beyond the
    // end throws 5.
    void addItem(std::string text, int at = -1) { insertItem(std::move(text), at); }
    // Removes entry i (throws 5 when there is none); the selection is cleared when it was i.
    void removeItem(int i) { eraseItem(i); }
    void clear() { setItems({}); }
    // The selected entry's text, "" without a selection.
    std::string text() const { return list(listIndex()); }
};

class ComboBox : public ListControl {
  public:
    enum class Style { DropDownCombo, DropDownList };
    ComboBox(Parent p, std::string name, Style style = Style::DropDownCombo);
    Style style() const { return style_; }
    void addItem(std::string text, int at = -1) { insertItem(std::move(text), at); }
    void removeItem(int i) { eraseItem(i); }
    // Removes every entry and, for an editable combo, its text.
    void clear();
    // The edit text; for a drop-down list, the selected entry's text.
    const std::string& text() const { return text_; }
    // DropDownCombo: sets the edit text (onChange when it differs). DropDownList: selects the
    // first entry equal to `text` (onClick), throws 383 when no entry matches.
    void setText(std::string text);
    // The user typing into an editable combo (see TextBox::type). A drop-down list only passes
    // the keys to onKeyPress.
    void type(std::string_view chars);

  private:
    void selectionChanged() override;
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    Style style_;
    std::string text_, designText_;
};

// Lists the regular files of a folder whose names match a pattern, sorted by name ignoring case.
// Entries are bare file names. The list is read when the path or pattern is set and on refresh().
class FileListBox : public ListControl {
  public:
    FileListBox(Parent p, std::string name);
    const std::string& path() const { return path_; }
    // Points the list at folder `path` and reads it. A folder that does not exist throws 76 and
    // leaves the list as it was. An empty path lists nothing.
    void setPath(std::string path);
    const std::string& pattern() const { return pattern_; }
    // One or more wildcard patterns separated by ';' ("*.fia", "*.dat;*.txt"); '*' matches any run
    // of characters, '?' one character. The default "*" lists every file.
    void setPattern(std::string pattern);
    // Whether the pattern ignores letter case ("*.fia" also listing "LAYOUT.FIA"). Default false.
    bool ignoreCase() const { return ignoreCase_; }
    void setIgnoreCase(bool on);
    // Re-reads the folder (throws 76 when it has disappeared).
    void refresh();
    // The selected file name, "" without a selection.
    std::string fileName() const { return list(listIndex()); }

    // The match used by the list, exposed for its own tests.
    static bool matches(std::string_view name, std::string_view patterns, bool ignoreCase);

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::string path_, pattern_ = "*";
    bool ignoreCase_ = false;
    std::string designPath_, designPattern_;
    bool designIgnoreCase_ = false;
};

// A list in report mode: column headers and rows of cells.
class ListView : public Control {
  public:
    ListView(Parent p, std::string name);
    const std::vector<std::string>& columns() const { return columns_; }
    // Adds a column at the right; `width` in pixels, 0 to let the host size it.
    void addColumn(std::string header, int width = 0);
    // The width of each column, in the order of columns(); 0 where the host chooses.
    const std::vector<int>& columnWidths() const { return widths_; }
    void clearColumns();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    // Cell j of row i, "" when there is none.
    std::string cell(int i, int j) const;
    void addRow(std::vector<std::string> cells);
    // Throws 5 when there is no row i.
    void removeRow(int i);
    // Removes every row (the columns stay) and clears the selection.
    void clearRows();
    // Selected row, -1 for none. Selecting from code raises no event; -1 or 0..rowCount()-1,
    // anything else throws 380.
    int listIndex() const { return listIndex_; }
    void setListIndex(int i);
    // The user clicking row i: selects it and runs onClick. Ignored when not usable() or when
    // there is no row i.
    bool clickRow(int i);
    // Scrolls row i into view (recorded as the top index); throws 380 when there is no row i.
    void ensureVisible(int i);
    int topIndex() const { return topIndex_; }

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::vector<std::string> columns_, designColumns_;
    std::vector<int> widths_, designWidths_;
    std::vector<std::vector<std::string>> rows_, designRows_;
    int listIndex_ = -1, designListIndex_ = -1;
    int topIndex_ = 0, designTopIndex_ = 0;
};

class ProgressBar : public Control {
  public:
    ProgressBar(Parent p, std::string name);
    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    // Requires min < max (else 380); the value is clamped into the new range.
    void setRange(double min, double max);
    void setMin(double min) { setRange(min, max_); }
    void setMax(double max) { setRange(min_, max); }
    // A value outside min..max, or not a number, throws 380 and leaves the bar unchanged.
    void setValue(double value);

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    double min_ = 0, max_ = 100, value_ = 0;
    double designMin_ = 0, designMax_ = 100, designValue_ = 0;
};

class Shape : public Control {
  public:
    enum class Outline { Rectangle, Square, Oval, Circle, RoundedRectangle };
    Shape(Parent p, std::string name, Outline outline = Outline::Rectangle);
    Outline outline() const { return props_.outline; }
    void setOutline(Outline o);
    // The inside is painted with the fill colour when filled, else with the back colour.
    Color fillColor() const { return props_.fill; }
    void setFillColor(Color c);
    bool filled() const { return props_.filled; }
    void setFilled(bool on);
    Color backColor() const { return props_.back; }
    void setBackColor(Color c);
    Color borderColor() const { return props_.border; }
    void setBorderColor(Color c);

  private:
    void saveOwnDesign() override { design_ = props_; }
    void restoreOwnDesign() override { props_ = design_; }
    struct Props {
        Outline outline = Outline::Rectangle;
        Color fill = kBlack, back = kWhite, border = kBlack;
        bool filled = true;
    };
    Props props_, design_;
};

// A captioned group that holds other controls; coordinates of its controls are relative to it.
// Disabling or hiding a frame disables or hides what it holds.
class Frame : public Control {
  public:
    Frame(Parent p, std::string name, std::string caption = {});
    ~Frame() override;
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    // The controls it holds directly, in construction order.
    std::vector<Control*> children() const;

  private:
    void saveOwnDesign() override { designCaption_ = caption_; }
    void restoreOwnDesign() override { caption_ = designCaption_; }
    std::string caption_, designCaption_;
};

// Runs onTimer every interval() milliseconds while enabled, its interval is above 0 and its form
// is loaded (visible or not). Ticks are run by the current host: from Host::yield(), from a modal
// show's loop and, in a window session, from the event loop. A tick never re-enters itself: while
// its handler runs (and yields), the same timer does not fire again. Enabling the timer or
// setting its interval restarts the count. Timers are created disabled with interval 0.
class Timer : public Control {
  public:
    using Clock = std::chrono::steady_clock;
    Timer(Parent p, std::string name, int intervalMs = 0, bool enabled = false);
    int interval() const { return interval_; }
    // Negative values throw 380.
    void setInterval(int ms);
    std::function<void()> onTimer;

    // For hosts: whether the timer counts, when it is due next, and running one tick (onTimer,
    // then the next due time is now + interval). tick() returns false when it did not run (not
    // active, or already inside its handler).
    bool active() const;
    Clock::time_point due() const { return due_; }
    bool tick();
    bool running() const { return inTick_; }
    // Starts counting the interval from now (a form does this for its timers when it loads).
    void restart();

  private:
    void saveOwnDesign() override { designInterval_ = interval_; }
    void restoreOwnDesign() override;
    void propertyChanged(Prop what) override;
    int interval_ = 0, designInterval_ = 0;
    Clock::time_point due_{};
    bool inTick_ = false;
};

// Shows an image file (PNG, JPEG, BMP, GIF). The file is read by the host when it renders; a
// file it cannot read shows nothing.
class Picture : public Control {
  public:
    Picture(Parent p, std::string name, std::string file = {});
    const std::string& file() const { return file_; }
    void setFile(std::string file);
    // Scale the image to the control's size instead of showing it at its own size.
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

  protected:
    Picture(Parent p, Kind kind, std::string name, std::string file);

  private:
    void saveOwnDesign() override;
    void restoreOwnDesign() override;
    std::string file_, designFile_;
    bool stretch_ = false, designStretch_ = false;
};

// A picture whose file is an animation (an animated GIF busy indicator): it plays while visible.
class AnimatedPicture : public Picture {
  public:
    AnimatedPicture(Parent p, std::string name, std::string file = {});
};

}  // namespace ui
