#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Form;
class Frame;

// Where a control lives: directly on a form, or inside a frame of that form. Both a form and a
// frame convert to a Parent, so a control member is declared as
//     ui::Button cmdimportar{*this, "cmdimportar", "&Importar"};
//     ui::CheckBox ChkItem{FrameTipo, "ChkItem", "2ºImg."};
struct Parent {
    Parent(Form& f);   // NOLINT(google-explicit-constructor): implicit on purpose, see above
    Parent(Frame& f);  // NOLINT(google-explicit-constructor)
    Form* form;
    Frame* frame;  // nullptr when the control sits directly on the form
};

// A colour as red, green, blue.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kButtonFace{240, 240, 240};

// Position and size in pixels, relative to the container (the form's client area, or the frame).
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Which property a change notification is about. A host re-reads that property from the
// control; `All` means "re-read everything" (sent when a form restores its design values).
enum class Prop {
    All,
    Caption,  // caption of labels, buttons, check and option buttons, frames
    Text,     // text of text and combo boxes
    Enabled,
    Visible,
    Geometry,
    ToolTip,
    Value,      // check and option button state, progress bar value
    Range,      // progress bar minimum and maximum
    Items,      // list entries (list, combo, file list box) and list view rows
    Columns,    // list view column headers
    ListIndex,  // selected entry or row
    TopIndex,   // first visible entry, or list view row to scroll into view
    Color,      // shape fill and back colour
    Picture,    // image file of a picture
    Interval,   // timer interval and enabled state
    Focus,      // the program asked for the focus (one-shot, nothing to re-read)
    Locked,     // text box read-only state
};

// A control of a form. Controls are members of their form, created in the form's constructor
// (member initialisers) and registered with the form in construction order; they are neither
// copied nor moved. The program sets and reads properties; every setter that changes a value
// sends one change notification to the subscribers (the host that renders the form), and never
// when the value stays the same.
//
// Events: the std::function members (onClick, onChange, onKeyPress) are the control's event
// handlers; the form wires them to its member functions in its constructor:
//     cmdimportar.onClick = [this] { cmdimportar_Click(); };
// A host calls click(), keyPress() and the setters when the user acts. Setting a value from code
// raises the same event the user's action would (a combo's list index raises onClick, a text's
// change raises onChange), because the programs rely on that.
class Control {
  public:
    enum class Kind {
        Label,
        Button,
        TextBox,
        CheckBox,
        OptionButton,
        ComboBox,
        ListBox,
        FileListBox,
        ListView,
        ProgressBar,
        Shape,
        Frame,
        Timer,
        Picture,
        AnimatedPicture,
    };

    using Observer = std::function<void(Control&, Prop)>;

    Control(Parent parent, Kind kind, std::string name, Rect defaultGeometry);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    // Index inside its control array, or -1 for a control that is not an array element.
    int index() const { return index_; }
    Form& form() const { return *form_; }
    // The frame that holds this control, or nullptr when it sits directly on the form (also once
    // that frame is destroyed, which a control declared before it outlives).
    Frame* container() const { return frame_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    // True when this control and every frame around it are enabled and visible and its form is
    // enabled: only then can the user act on it.
    bool usable() const;

    const Rect& geometry() const { return geometry_; }
    void setGeometry(Rect r);
    void move(int left, int top) { setGeometry({left, top, geometry_.width, geometry_.height}); }
    void move(int left, int top, int width, int height) { setGeometry({left, top, width, height}); }
    int left() const { return geometry_.left; }
    int top() const { return geometry_.top; }
    int width() const { return geometry_.width; }
    int height() const { return geometry_.height; }

    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip);

    // Asks the host to give this control the keyboard focus (no effect without a window).
    void setFocus();

    // Event handlers (empty = no handler).
    std::function<void()> onClick;
    std::function<void()> onChange;
    // Called for each character typed into the control before it is applied; setting the code to
    // 0 discards the key, setting another code types that character instead.
    std::function<void(int& keyAscii)> onKeyPress;

    // The user clicked the control: runs onClick. Does nothing and returns false when the control
    // is not usable(). Check and option buttons override this to toggle or select first.
    virtual bool click();
    // The user typed `keyAscii`: runs onKeyPress and returns the key to apply (0 = discarded).
    int keyPress(int keyAscii);

    // Change notification. Returns an id for unsubscribe(); observers run in subscription order.
    int subscribe(Observer observer);
    void unsubscribe(int id);

    // Design values: a form saves every control's properties before its first load and puts
    // them back when it is unloaded, so a reloaded form starts as designed. Hosts don't call these.
    void saveDesign();
    void restoreDesign();

  protected:
    void changed(Prop what);
    // Runs first on every change notification, before the subscribers.
    virtual void propertyChanged(Prop) {}
    // Concrete controls keep their own properties and save/restore them here.
    virtual void saveOwnDesign() {}
    virtual void restoreOwnDesign() {}

  private:
    template <typename T>
    friend class ControlArray;
    friend class Frame;

    Kind kind_;
    std::string name_;
    int index_ = -1;
    Form* form_;
    Frame* frame_;
    bool enabled_ = true;
    bool visible_ = true;
    Rect geometry_;
    std::string toolTip_;
    struct Design {
        bool enabled, visible;
        Rect geometry;
        std::string toolTip;
    };
    Design design_{};
    bool hasDesign_ = false;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
};

}  // namespace ui
