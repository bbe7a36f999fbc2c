/*
 * Tests the Qt host against real Qt widgets, drawn offscreen unless the caller chose a platform.
 * When a form is shown, each control other than a timer gets a widget of a matching Qt class
 * inside its container's widget; property changes on controls reach the widgets; and user actions
 * on widgets, such as clicks, key presses and current-row changes, come back to the controls and
 * their handlers. qtHost installs the host with a single QApplication for the process, and each
 * test calls it first so that show builds windows and widgetOf and windowOf have a host to ask.
 * The later tests cover modal shows ended by timers, closing a window through QueryUnload, forms,
 * controls and frames destroyed while shown, grabbing a window to a PNG, and uninstalling back to
 * the headless host.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_host.h"
#include "ui/qt/qt_host.h"

namespace {

namespace fs = std::filesystem;

// One QApplication per test process, offscreen unless the caller chose a platform.
ui::qt::QtHost& qtHost() {
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "ui_qt_tests";
    static char* argv[] = {name, nullptr};
    // The final 0 makes setenv leave an existing value alone, so a platform chosen by the caller
    // wins over offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return ui::qt::install(argc, argv);
}

struct Small : ui::Form {
    Small() : Form("frmSmall", "Small form") {
        // This 320 by 200 size is what the window and the grabbed picture are checked against.
        move(0, 0, 320, 200);
        cmdGo.onClick = [this] { ++clicks; };
        // The array's handler receives the index of the element that was pressed.
        Command1.onClick([this](int i) { pressed.push_back(i); });
        // Setting the key code to 0 discards the key, so typing into the combo selects nothing.
        cmb.onKeyPress = [](int& k) { k = 0; };
        txtName.onKeyPress = [](int& k) {
            if (k == 'a') k = 'A';
        };
        lst.onClick = [this] { ++listClicks; };
        // These positions and sizes are copied to the widgets when they are built and are checked
        // against each widget's geometry.
        fra.move(10, 10, 150, 90);
        txtName.move(8, 20, 120, 21);
        cmdGo.move(170, 10, 90, 25);
    }
    ui::Frame fra{*this, "fra", "Group"};
    ui::TextBox txtName{fra, "txtName"};
    ui::CheckBox chk{fra, "chk", "Check"};
    ui::Button cmdGo{*this, "cmdGo", "&Go"};
    // Elements 0 and 1; in Qt their object names are the array name followed by the index in
    // parentheses.
    ui::ControlArray<ui::Button> Command1{*this, "Command1", 2};
    ui::OptionButton optA{*this, "optA", "A"};
    ui::OptionButton optB{*this, "optB", "B"};
    ui::ComboBox cmb{*this, "cmb", ui::ComboBox::Style::DropDownList};
    ui::ListBox lst{*this, "lst"};
    ui::ListView lv{*this, "lv"};
    ui::ProgressBar bar{*this, "bar"};
    ui::Shape shp{*this, "shp"};
    ui::Label lbl{*this, "lbl", "Fichero"};
    ui::AnimatedPicture gif{*this, "gif"};
    ui::Timer tmr{*this, "tmr"};
    int clicks = 0, listClicks = 0;
    std::vector<int> pressed;
};

template <typename W>
W* widget(const ui::Control& c) {
    // qobject_cast yields null when there is no widget or it is of another class; EXPECT rather
    // than ASSERT lets the caller's test go on with a null pointer and a named failure.
    auto* w = qobject_cast<W*>(qtHost().widgetOf(c));
    EXPECT_NE(w, nullptr) << c.name();
    return w;
}

void typeKey(QWidget* w, Qt::Key key, const QString& text) {
    // A key press carrying text is what QLineEdit uses to insert characters; sendEvent delivers it
    // synchronously, so the control is updated before the next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

TEST(QtHost, BuildsAWidgetForEveryControlInItsContainer) {
    // Called for its side effect: the host must be installed before show for widgets to be built.
    qtHost();
    Small f;
    f.show();
    QWidget* window = qtHost().windowOf(f);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Small form");
    EXPECT_EQ(window->size(), QSize(320, 200));
    for (ui::Control* c : f.controls()) {
        // Timers have no widget, so they are skipped rather than checked for geometry.
        if (c->kind() == ui::Control::Kind::Timer) {
            EXPECT_EQ(qtHost().widgetOf(*c), nullptr);
            continue;
        }
        QWidget* w = qtHost().widgetOf(*c);
        ASSERT_NE(w, nullptr) << c->name();
        EXPECT_EQ(w->geometry(), QRect(c->left(), c->top(), c->width(), c->height())) << c->name();
    }
    EXPECT_EQ(widget<QLineEdit>(f.txtName)->parentWidget(), widget<QGroupBox>(f.fra));
    EXPECT_EQ(window->findChild<QPushButton*>("Command1(1)"), qtHost().widgetOf(f.Command1[1]));
    EXPECT_EQ(widget<QGroupBox>(f.fra)->title(), "Group");
    // Unloading drops the window, so windowOf no longer finds one.
    f.unload();
    EXPECT_EQ(qtHost().windowOf(f), nullptr);
}

TEST(QtHost, ClicksReachTheHandlers) {
    qtHost();
    Small f;
    f.show();
    widget<QPushButton>(f.cmdGo)->click();
    widget<QPushButton>(f.Command1[1])->click();
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.pressed, (std::vector<int>{1}));

    f.cmdGo.setEnabled(false);
    widget<QPushButton>(f.cmdGo)->click();
    EXPECT_EQ(f.clicks, 1) << "a disabled button cannot be pressed";

    widget<QCheckBox>(f.chk)->click();
    EXPECT_EQ(f.chk.value(), ui::CheckBox::Checked);
    widget<QRadioButton>(f.optA)->click();
    widget<QRadioButton>(f.optB)->click();
    // A radio button that is already checked stays checked when clicked again, so optB remains the
    // only choice.
    widget<QRadioButton>(f.optB)->click();  // clicking the chosen one keeps it chosen
    EXPECT_FALSE(f.optA.value());
    EXPECT_TRUE(f.optB.value());
    EXPECT_FALSE(widget<QRadioButton>(f.optA)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(f.optB)->isChecked());
}

TEST(QtHost, PropertyChangesReachTheWidgets) {
    qtHost();
    Small f;
    f.show();
    f.setCaption("Importación");
    f.cmdGo.setCaption("&Cancelar");
    f.txtName.setText("fart.dat");
    f.lbl.setVisible(false);
    f.fra.setEnabled(false);
    for (auto item : {"T02 - 127.0.0.2", "T05 - 127.0.0.5"})
        f.cmb.addItem(item);
    // Index 1 selects the second item added, which the widget then shows as its current text.
    f.cmb.setListIndex(1);
    f.lst.addItem("rejected 1");
    f.lst.addItem("rejected 2");
    f.lv.addColumn("Campo", 140);
    f.lv.addColumn("Fin");
    f.lv.addRow({"COD", "6"});
    f.bar.setRange(0, 10);
    f.bar.setValue(5);
    f.chk.setValue(ui::CheckBox::Grayed);

    EXPECT_EQ(qtHost().windowOf(f)->windowTitle(), "Importación");
    EXPECT_EQ(widget<QPushButton>(f.cmdGo)->text(), "&Cancelar");
    EXPECT_EQ(widget<QLineEdit>(f.txtName)->text(), "fart.dat");
    EXPECT_TRUE(widget<QLabel>(f.lbl)->isHidden());
    EXPECT_FALSE(widget<QLineEdit>(f.txtName)->isEnabled()) << "its frame is disabled";
    EXPECT_EQ(widget<QComboBox>(f.cmb)->currentText(), "T05 - 127.0.0.5");
    EXPECT_EQ(widget<QListWidget>(f.lst)->count(), 2);
    // Column 1 of the first row holds the row's second value; the first column's width comes from
    // the width given to addColumn.
    EXPECT_EQ(widget<QTreeWidget>(f.lv)->topLevelItem(0)->text(1), "6");
    EXPECT_EQ(widget<QTreeWidget>(f.lv)->headerItem()->text(0), "Campo");
    EXPECT_EQ(widget<QTreeWidget>(f.lv)->columnWidth(0), 140);
    auto* bar = widget<QProgressBar>(f.bar);
    // Value 5 in 0..10 is checked as half of the widget's own range, so the test holds however the
    // host scales the range.
    EXPECT_EQ(bar->value() - bar->minimum(), (bar->maximum() - bar->minimum()) / 2);
    EXPECT_EQ(widget<QCheckBox>(f.chk)->checkState(), Qt::PartiallyChecked);
}

TEST(QtHost, UserEditsReachTheControls) {
    qtHost();
    Small f;
    f.show();
    auto* edit = widget<QLineEdit>(f.txtName);
    typeKey(edit, Qt::Key_B, "b");
    // The key handler turns 'a' into 'A', and the changed key is what both the control and the
    // widget end up with.
    typeKey(edit, Qt::Key_A, "a");  // replaced by the key handler
    EXPECT_EQ(f.txtName.text(), "bA");
    EXPECT_EQ(edit->text(), "bA");

    f.cmb.addItem("T02");
    typeKey(widget<QComboBox>(f.cmb), Qt::Key_T, "T");
    EXPECT_EQ(f.cmb.listIndex(), -1) << "the key handler discarded the key";

    f.lst.addItem("one");
    f.lst.addItem("two");
    widget<QListWidget>(f.lst)->setCurrentRow(1);  // as a user's click does
    EXPECT_EQ(f.lst.listIndex(), 1);
    // A change of current row counts as a click for a list box, unlike the list view below.
    EXPECT_EQ(f.listClicks, 1);

    int rowClicks = 0;
    f.lv.onClick = [&] { ++rowClicks; };
    f.lv.addColumn("Campo");
    for (auto code : {"COD", "PRC", "TXT(3)"})
        f.lv.addRow({code});
    auto* tree = widget<QTreeWidget>(f.lv);
    tree->setCurrentItem(tree->topLevelItem(2));  // as the arrow keys do
    EXPECT_EQ(f.lv.listIndex(), 2);
    EXPECT_EQ(rowClicks, 0) << "moving with the keys is no click";
}

TEST(QtHost, ADisabledFormDisablesItsWindowAndGivesBackEachWidgetsOwnState) {
    qtHost();
    Small f;
    // Disabled before the show, the form's window is built disabled.
    f.setEnabled(false);
    f.show();
    EXPECT_FALSE(qtHost().windowOf(f)->isEnabled()) << "built disabled";
    f.setEnabled(true);
    // txtName is disabled on its own while the window is enabled, so it must stay disabled when
    // the form is enabled again.
    f.txtName.setEnabled(false);
    f.setEnabled(false);
    EXPECT_FALSE(qtHost().windowOf(f)->isEnabled());
    // With the window disabled, a widget click does not reach the handler.
    widget<QPushButton>(f.cmdGo)->click();
    EXPECT_EQ(f.clicks, 0);
    f.fra.setEnabled(false);  // changes while the window is disabled count too
    f.fra.setEnabled(true);
    // Switching back and forth while disabled must leave the widgets with the controls' final
    // flags once the window is enabled again.
    f.cmdGo.setEnabled(false);
    f.cmdGo.setEnabled(true);

    f.setEnabled(true);
    EXPECT_TRUE(qtHost().windowOf(f)->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(f.cmdGo)->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>(f.chk)->isEnabled());
    EXPECT_FALSE(widget<QLineEdit>(f.txtName)->isEnabled()) << "disabled before the window was";
    widget<QPushButton>(f.cmdGo)->click();
    EXPECT_EQ(f.clicks, 1);
}

TEST(QtHost, ModalShowRunsUntilATimerUnloadsTheForm) {
    qtHost();
    Small f;
    int ticks = 0;
    // A 10 ms interval keeps the modal show short; the third tick unloads the form and ends it.
    f.tmr.setInterval(10);
    f.tmr.setEnabled(true);
    f.tmr.onTimer = [&] {
        if (++ticks == 3) f.unload();
    };
    f.show(true);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(f.loaded());
    // Unload removed the window, so the next modal show must build a new one.
    EXPECT_EQ(qtHost().windowOf(f), nullptr);

    // Shown again, it is a freshly loaded form with a new window.
    f.tmr.onTimer = [&] { f.hide(); };
    f.show(true);
    EXPECT_TRUE(f.loaded());
    ASSERT_NE(qtHost().windowOf(f), nullptr);
    // Hiding ends the modal show but keeps the window, now invisible.
    EXPECT_FALSE(qtHost().windowOf(f)->isVisible());
    f.unload();
}

TEST(QtHost, ClosingTheWindowAsksTheForm) {
    qtHost();
    Small f;
    std::vector<ui::UnloadMode> modes;
    bool refuse = true;
    f.onQueryUnload = [&](bool& cancel, ui::UnloadMode mode) {
        modes.push_back(mode);
        cancel = refuse;
    };
    f.show();
    // Closing the window asks the form through onQueryUnload with the ControlMenu mode; while it
    // refuses, the form stays loaded.
    qtHost().windowOf(f)->close();
    EXPECT_TRUE(f.loaded());
    refuse = false;
    qtHost().windowOf(f)->close();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(modes, (std::vector<ui::UnloadMode>{ui::UnloadMode::ControlMenu,
                                                  ui::UnloadMode::ControlMenu}));
    QCoreApplication::processEvents();  // the window goes away later, safely
}

TEST(QtHost, FormsAndControlsMayGoAwayWhileShown) {
    qtHost();
    // Held by unique_ptr so the form can be destroyed while it is still shown.
    auto f = std::make_unique<Small>();
    f->show();
    {
        ui::ControlArray<ui::Label> extra{"lblExtra"};
        // Elements added after the show get widgets at once, named after the array and the index.
        ui::Label& l = extra.add(0, *f, "late");
        auto* w = qobject_cast<QLabel*>(qtHost().widgetOf(l));
        ASSERT_NE(w, nullptr) << "an element added after the show is rendered";
        EXPECT_EQ(w->text(), "late");
    }
    // Deferred deletions run here, so the label's widget is gone before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(qtHost().windowOf(*f)->findChild<QLabel*>("lblExtra(0)"), nullptr)
        << "hidden and released with its control";
    f.reset();  // destroyed while shown: the window goes with it
    QCoreApplication::processEvents();
    // A yield after the form is gone must not reach its timer or window.
    ui::yield();
}

// Members go in reverse order of declaration, so the frame goes before the array elements it
// holds, and its group box takes their widgets with it.
struct ArrayBeforeItsFrame : ui::Form {
    // Elements 0 and 1 sit in the frame and element 2 on the form, so when the frame goes first,
    // its group box takes two widgets with it.
    ArrayBeforeItsFrame() : Form("frmOrder", "Order") {
        Txt.add(0, fra);
        Txt.add(1, fra);
        Txt.add(2, *this);
    }
    ui::ControlArray<ui::TextBox> Txt{"Txt"};
    ui::Frame fra{*this, "fra", "Group"};
};

TEST(QtHost, ControlsMayOutliveTheFrameThatHoldsThem) {
    qtHost();
    {
        ArrayBeforeItsFrame f;
        f.show();
        ASSERT_EQ(widget<QLineEdit>(f.Txt[0])->parentWidget(), widget<QGroupBox>(f.fra));
    }
    // Lets the deferred deletions from the destroyed form run before the next part builds a new
    // one.
    QCoreApplication::processEvents();

    // A frame that goes while the form is shown and its control stays in use.
    Small f;
    f.show();
    // inner is declared outside the block so its text box outlives the frame built inside it.
    ui::ControlArray<ui::TextBox> inner{"txtInner"};
    {
        ui::ControlArray<ui::Frame> frames{"fraLate"};
        inner.add(0, frames.add(0, f));
        ASSERT_NE(qtHost().widgetOf(inner[0]), nullptr);
    }
    EXPECT_EQ(inner[0].container(), nullptr) << "it sits on the form now";
    // Setting the text and enabled flag of a control whose widget went with its frame must still
    // work, with no widget left to update.
    inner[0].setText("after its frame");
    inner[0].setEnabled(false);
    EXPECT_EQ(qtHost().widgetOf(inner[0]), nullptr) << "its widget went with the frame's";
    f.unload();
}

TEST(QtHost, GrabWritesAPngOfTheWindowSize) {
    qtHost();
    Small f;
    // The green shape fills 270..310 by 140..180, inside the 320 by 200 window.
    f.shp.setFillColor(ui::kGreen);
    f.shp.move(270, 140, 40, 40);
    f.show();
    // The process id keeps the file name apart from that of another test process running at the
    // same time.
    fs::path png = fs::temp_directory_path() / ("ui-grab-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(ui::qt::grabToPng(f, png.string()));
    QImage image(QString::fromStdString(png.string()));
    fs::remove(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 200));
    // The green shape is in the picture where the control is.
    QPoint centre(f.shp.left() + f.shp.width() / 2, f.shp.top() + f.shp.height() / 2);
    EXPECT_EQ(QColor(image.pixel(centre)), QColor(0, 255, 0));

    f.unload();
    EXPECT_FALSE(ui::qt::grabToPng(f, png.string())) << "no window, no picture";
}

}  // namespace

namespace {

TEST(QtHost, UninstallLeavesFormsToTheHeadlessHostAndInstallWorksAgain) {
    qtHost();
    Small f;
    f.show();
    // After uninstall the headless host takes over; the form stays loaded, and setting text with
    // no window to update must still work.
    ui::qt::uninstall();
    EXPECT_NE(dynamic_cast<ui::HeadlessHost*>(&ui::host()), nullptr);
    EXPECT_TRUE(f.loaded());
    f.txtName.setText("no window to update");
    f.unload();

    // Installing again makes a Qt host the current one once more.
    ui::qt::QtHost& again = qtHost();
    EXPECT_EQ(&ui::host(), &again);
    f.show();
    ASSERT_NE(again.windowOf(f), nullptr);
    // The text set while headless is gone because unload put back the design value, and the new
    // window is built from the freshly loaded form.
    EXPECT_EQ(widget<QLineEdit>(f.txtName)->text(), "");
}

}  // namespace
