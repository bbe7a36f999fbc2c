/*
 * Checks the behaviour of the form controls: when they notify, when they raise their events, and
 * which error numbers they throw for out-of-range input. Sheet places each kind of control on one
 * form, with some of them inside a frame, so that grouping and container rules can be tested.
 * Recorder captures property notifications, and errorNumber turns a thrown RuntimeError into its
 * number. ArrayForm builds two control arrays: one created with its size, one filled element by
 * element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/runtime_error.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

// Each control is registered with the parent named in its brace initialiser. optInFrame and cmd
// live in fra, the rest on the form.
struct Sheet : ui::Form {
    Sheet() : Form("frmSheet") {}
    ui::Frame fra{*this, "fra", "Group"};
    ui::OptionButton optA{*this, "optA", "A"};
    ui::OptionButton optB{*this, "optB", "B"};
    ui::OptionButton optInFrame{fra, "optInFrame", "C"};
    ui::Button cmd{fra, "cmd", "&Go"};
    ui::CheckBox chk{*this, "chk", "Check"};
    ui::TextBox txt{*this, "txt"};
    ui::ComboBox cmbEdit{*this, "cmbEdit"};
    ui::ComboBox cmbList{*this, "cmbList", ui::ComboBox::Style::DropDownList};
    ui::ListBox lst{*this, "lst"};
    ui::ListView lv{*this, "lv"};
    ui::ProgressBar bar{*this, "bar"};
};

// Records every notification a control sends.
struct Recorder {
    // The subscription pushes each property that the control reports into props, in the order
    // received.
    explicit Recorder(ui::Control& c) {
        c.subscribe([this](ui::Control&, ui::Prop p) { props.push_back(p); });
    }
    std::vector<ui::Prop> props;
};

// Returns 0 when f returns normally. Any exception other than RuntimeError passes through.
int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const support::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(Controls, NotifyOnlyWhenAValueChanges) {
    Sheet s;
    Recorder rec(s.cmd);
    // Setting the same caption, enabled state or geometry sends nothing; only real changes are
    // recorded, one notification each. move with two arguments keeps the button's width and
    // height, here 90 by 25.
    s.cmd.setCaption("&Go");
    s.cmd.setEnabled(true);
    s.cmd.move(0, 0, s.cmd.width(), s.cmd.height());
    EXPECT_TRUE(rec.props.empty());
    s.cmd.setCaption("Stop");
    s.cmd.setEnabled(false);
    s.cmd.move(10, 20);
    EXPECT_EQ(rec.props,
              (std::vector<ui::Prop>{ui::Prop::Caption, ui::Prop::Enabled, ui::Prop::Geometry}));
    EXPECT_EQ(s.cmd.geometry(), (ui::Rect{10, 20, 90, 25}));
}

TEST(Controls, ClickIsRefusedWhenTheControlOrItsFrameIsNotUsable) {
    Sheet s;
    int clicks = 0;
    s.cmd.onClick = [&] { ++clicks; };
    // click returns false and skips the handler when the control is disabled, or when its frame is
    // disabled or hidden, so only the first click counts.
    EXPECT_TRUE(s.cmd.click());
    s.fra.setEnabled(false);
    EXPECT_FALSE(s.cmd.click());
    s.fra.setEnabled(true);
    s.fra.setVisible(false);
    EXPECT_FALSE(s.cmd.click());
    s.fra.setVisible(true);
    s.cmd.setEnabled(false);
    EXPECT_FALSE(s.cmd.click());
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, OptionButtonsExcludeEachOtherWithinTheirContainerOnly) {
    Sheet s;
    std::vector<std::string> clicked;
    for (auto* o : {&s.optA, &s.optB, &s.optInFrame})
        o->onClick = [&clicked, o] { clicked.push_back(o->name()); };
    // Selecting from code raises click. optA clears optB but not optInFrame, which is in another
    // container. Re-selecting the chosen button, or clearing it, raises nothing.
    s.optInFrame.setValue(true);
    s.optA.setValue(true);
    EXPECT_TRUE(s.optInFrame.value()) << "a frame is a group of its own";
    s.optB.click();
    EXPECT_FALSE(s.optA.value());
    EXPECT_TRUE(s.optB.value());
    s.optB.setValue(true);   // already selected: no second event
    s.optB.setValue(false);  // clearing raises none
    EXPECT_EQ(clicked, (std::vector<std::string>{"optInFrame", "optA", "optB"}));
}

TEST(Controls, CheckBoxValueFromCodeOrClickRaisesClick) {
    Sheet s;
    int clicks = 0;
    s.chk.onClick = [&] { ++clicks; };
    // A repeated value raises nothing. click turns Checked into Unchecked and Grayed into Checked.
    // The four clicks are: the first setValue, the first click, setValue Grayed and the second
    // click. 3 is outside the three states, so it gives error 380.
    s.chk.setValue(ui::CheckBox::Checked);
    s.chk.setValue(ui::CheckBox::Checked);
    EXPECT_EQ(clicks, 1);
    s.chk.click();
    EXPECT_EQ(s.chk.value(), ui::CheckBox::Unchecked);
    s.chk.setValue(ui::CheckBox::Grayed);
    s.chk.click();
    EXPECT_EQ(s.chk.value(), ui::CheckBox::Checked);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(errorNumber([&] { s.chk.setValue(3); }), 380);
}

TEST(Controls, TypingGoesThroughKeyPressWhichMayDiscardOrReplace) {
    Sheet s;
    int changes = 0;
    s.txt.onChange = [&] { ++changes; };
    s.txt.onKeyPress = [](int& k) {
        if (k == 'x') k = 0;
        if (k == 'a') k = 'A';
    };
    // Each key passes through onKeyPress, where 0 discards it. Backspace removes the whole
    // two-byte "ñ". The four changes are A, b, ñ and the backspace; discarded keys raise none, and
    // a locked box ignores typing.
    s.txt.type("xaxb\xC3\xB1");  // "ñ" arrives as one character
    EXPECT_EQ(s.txt.text(), "Ab\xC3\xB1");
    s.txt.type("\b");
    EXPECT_EQ(s.txt.text(), "Ab");
    EXPECT_EQ(changes, 4);
    s.txt.setLocked(true);
    s.txt.type("z");
    EXPECT_EQ(s.txt.text(), "Ab");

    // A drop-down list only reports the keys; a handler that zeroes them keeps it untouched.
    int keys = 0;
    s.cmbList.addItem("T01 - 127.0.0.1");
    s.cmbList.onKeyPress = [&](int& k) {
        ++keys;
        k = 0;
    };
    s.cmbList.type("T0");
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(s.cmbList.listIndex(), -1);
}

// setListIndex sets the text before raising click, and the same index twice raises it once.
// Indexes outside -1 to count-1 throw 380 and keep the selection. setText must name an entry or
// throw 383, and -1 clears the text.
TEST(Controls, ListIndexSelectsRaisesClickAndRefusesOutOfRange) {
    Sheet s;
    int clicks = 0;
    std::string textAtClick;
    s.cmbList.onClick = [&] {
        ++clicks;
        textAtClick = s.cmbList.text();
    };
    for (auto t : {"T02 - 127.0.0.2", "T05 - 127.0.0.5"})
        s.cmbList.addItem(t);
    s.cmbList.setListIndex(1);
    EXPECT_EQ(textAtClick, "T05 - 127.0.0.5") << "the handler sees the chosen text";
    s.cmbList.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    for (int bad : {-2, 2, 99}) {
        EXPECT_EQ(errorNumber([&] { s.cmbList.setListIndex(bad); }), 380) << bad;
        EXPECT_EQ(s.cmbList.listIndex(), 1);
    }
    s.cmbList.setText("T02 - 127.0.0.2");
    EXPECT_EQ(s.cmbList.listIndex(), 0);
    EXPECT_EQ(errorNumber([&] { s.cmbList.setText("nothing"); }), 383);
    s.cmbList.setListIndex(-1);
    EXPECT_EQ(s.cmbList.text(), "");
}

TEST(Controls, EditableComboKeepsTypedTextAndClearEmptiesIt) {
    Sheet s;
    int changes = 0;
    s.cmbEdit.onChange = [&] { ++changes; };
    s.cmbEdit.addItem("one");
    // Typed text is a change. Choosing an entry raises none, and clear removes both the entries
    // and the text.
    s.cmbEdit.setText("typed");
    s.cmbEdit.setListIndex(0);
    EXPECT_EQ(s.cmbEdit.text(), "one");
    EXPECT_EQ(changes, 1) << "choosing an entry is a click, not a change";
    s.cmbEdit.clear();
    EXPECT_EQ(s.cmbEdit.listCount(), 0);
    EXPECT_EQ(s.cmbEdit.text(), "");
}

TEST(Controls, ListSelectionFollowsItsEntryWhenEntriesComeAndGo) {
    Sheet s;
    for (auto t : {"a", "b", "c"})
        s.lst.addItem(t);
    s.lst.setListIndex(1);
    // Inserting at 0 shifts the selection with "b" from 1 to 2, and removing entry 0 brings it
    // back to 1. Removing the selected entry leaves -1. Reading past the end gives "", while
    // removing or inserting past it throws 5. With two entries left, top index 2 throws 380.
    s.lst.addItem("first", 0);
    EXPECT_EQ(s.lst.text(), "b");
    s.lst.removeItem(0);
    EXPECT_EQ(s.lst.text(), "b");
    s.lst.removeItem(1);
    EXPECT_EQ(s.lst.listIndex(), -1);
    EXPECT_EQ(s.lst.list(5), "");
    EXPECT_EQ(errorNumber([&] { s.lst.removeItem(5); }), 5);
    EXPECT_EQ(errorNumber([&] { s.lst.addItem("x", 9); }), 5);
    s.lst.setTopIndex(1);
    EXPECT_EQ(s.lst.topIndex(), 1);
    EXPECT_EQ(errorNumber([&] { s.lst.setTopIndex(2); }), 380);
    s.lst.clear();
    EXPECT_EQ(s.lst.topIndex(), 0);
}

TEST(Controls, ListViewRowsSelectionAndScrolling) {
    Sheet s;
    int clicks = 0;
    s.lv.onClick = [&] { ++clicks; };
    for (auto h : {"Campo", "Descripción", "Inicio"})
        s.lv.addColumn(h, 90);
    s.lv.addColumn("Fin");
    s.lv.addColumn("Negativa", -5);
    EXPECT_EQ(s.lv.columnWidths(), (std::vector<int>{90, 90, 90, 0, 0}));
    s.lv.clearColumns();
    EXPECT_TRUE(s.lv.columnWidths().empty());
    for (auto h : {"Campo", "Descripción", "Inicio", "Fin"})
        s.lv.addColumn(h);
    s.lv.addRow({"COD", "Código", "1", "6"});
    s.lv.addRow({"TXT(3)", "Texto", "7", "30"});
    s.lv.setListIndex(1);
    s.lv.ensureVisible(1);
    EXPECT_EQ(clicks, 0) << "selecting from code is silent";
    EXPECT_TRUE(s.lv.clickRow(0));
    EXPECT_FALSE(s.lv.clickRow(7));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.lv.cell(1, 0), "TXT(3)");
    EXPECT_EQ(s.lv.cell(1, 9), "");
    s.lv.removeRow(0);
    EXPECT_EQ(s.lv.listIndex(), -1);
    EXPECT_EQ(errorNumber([&] { s.lv.ensureVisible(1); }), 380);
    s.lv.clearRows();
    EXPECT_EQ(s.lv.columns().size(), 4u);
}

TEST(Controls, ProgressBarRefusesValuesOutsideItsRange) {
    Sheet s;
    // The range is inclusive, so 11 is accepted. Values below, above, NaN and infinity throw 380
    // and leave 11. Lowering the maximum clamps the value, and an empty range such as 5 to 5 is
    // refused without change.
    s.bar.setRange(0, 11);
    s.bar.setValue(11);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {-0.5, 11.01, nan, inf}) {
        EXPECT_EQ(errorNumber([&] { s.bar.setValue(bad); }), 380) << bad;
        EXPECT_EQ(s.bar.value(), 11);
    }
    s.bar.setMax(10);
    EXPECT_EQ(s.bar.value(), 10) << "a narrower range pulls the value in";
    EXPECT_EQ(errorNumber([&] { s.bar.setRange(5, 5); }), 380);
    EXPECT_EQ(s.bar.max(), 10);
}

TEST(Controls, TimerCountsOnlyOnALoadedFormAndNeverReentersItself) {
    Sheet s;
    // A timer is active only when it is enabled, its form is loaded and its interval is not 0.
    // tick returns true when the handler ran. A tick made inside the handler returns false, and a
    // negative interval throws 380.
    ui::Timer t{s, "Timer1", 100};
    EXPECT_FALSE(t.active()) << "timers start disabled";
    t.setEnabled(true);
    EXPECT_FALSE(t.active()) << "the form is not loaded";
    s.load();
    EXPECT_TRUE(t.active());
    int ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        EXPECT_FALSE(t.tick());
    };
    EXPECT_TRUE(t.tick());
    EXPECT_EQ(ticks, 1);
    t.setInterval(0);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(errorNumber([&] { t.setInterval(-1); }), 380);
}

// Members are built in declaration order before the constructor body runs. So fraA and fraB
// already exist when ChkBorrado adds its elements to them, and Command1 already holds its 8
// buttons when its handler is set.
struct ArrayForm : ui::Form {
    ArrayForm() : Form("frmArrays") {
        Command1.onClick([this](int i) { pressed.push_back(i); });
        ChkBorrado.add(0, fraA, "Borrado");
        ChkBorrado.add(1, fraB, "Borrado");
    }
    ui::ControlArray<ui::Button> Command1{*this, "Command1", 8};
    ui::Frame fraA{*this, "fraA"};
    ui::Frame fraB{*this, "fraB"};
    ui::ControlArray<ui::CheckBox> ChkBorrado{"ChkBorrado"};
    std::vector<int> pressed;
};

TEST(ControlArray, ElementsKnowTheirIndexAndShareHandlers) {
    ArrayForm f;
    // The shared handler gets each element's index. Index 8 of eight elements throws 340, and
    // adding an index that is already taken throws 360. A handler set later reaches the existing
    // elements, with setValue raising it as a click.
    f.Command1[7].click();
    f.Command1[0].click();
    EXPECT_EQ(f.pressed, (std::vector<int>{7, 0}));
    EXPECT_EQ(f.Command1.count(), 8);
    EXPECT_EQ(f.Command1.ubound(), 7);
    EXPECT_EQ(f.ChkBorrado[1].container(), &f.fraB);
    EXPECT_EQ(f.find("ChkBorrado", 1), &f.ChkBorrado[1]);
    EXPECT_EQ(f.find("Command1", 3), &f.Command1[3]);
    EXPECT_EQ(errorNumber([&] { f.Command1[8]; }), 340);
    EXPECT_EQ(errorNumber([&] { f.ChkBorrado.add(1, f); }), 360);

    // A handler set after the elements exist reaches them too.
    std::vector<int> changed;
    f.ChkBorrado.onClick([&](int i) { changed.push_back(i); });
    f.ChkBorrado[1].setValue(1);
    EXPECT_EQ(changed, (std::vector<int>{1}));
}

}  // namespace
