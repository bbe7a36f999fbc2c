/*
 * Tests ui::Form's life cycle and how it holds its controls: controls register with their form,
 * and optionally a frame, as they are built; show loads a form once and raises Activate on each
 * change from hidden to visible; and unload runs QueryUnload and then Unload, either of which may
 * cancel, before putting the design state back. LogForm records each handler call in a vector so
 * the order of events can be compared. InputForm holds one of each input control to check that a
 * disabled form refuses user input while code can still set values. Observers subscribed to a form
 * hear Enabled, ControlAdded and ControlRemoved events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_host.h"

namespace {

// A form that logs its events in order, with answers for its unload questions.
struct LogForm : ui::Form {
    // The caption passed here is the design caption that unload puts back; the one set in onLoad
    // is run-time state.
    LogForm() : Form("frmLog", "Design caption") {
        onLoad = [this] {
            log.push_back("Load");
            setCaption("Loaded caption");
            lst.addItem("added at load");
        };
        onActivate = [this] { log.push_back("Activate"); };
        // The mode is logged as its integer value: the ControlMenu mode logs 0 in the cancel
        // cases, and a plain unload() logs 1.
        onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
            log.push_back("QueryUnload " + std::to_string(static_cast<int>(mode)));
            cancel = cancelQuery;
        };
        onUnload = [this](bool& cancel) {
            log.push_back("Unload");
            cancel = cancelUnload;
        };
        onTerminate = [this] { log.push_back("Terminate"); };
    }
    // Construction order here is the order controls() reports; lst is built with fra as its
    // container and so becomes the frame's child.
    ui::Label lbl{*this, "lbl", "design"};
    ui::Frame fra{*this, "fra"};
    ui::ListBox lst{fra, "lst"};
    ui::Timer tmr{*this, "tmr", 50, true};
    std::vector<std::string> log;
    bool cancelQuery = false, cancelUnload = false;
};

TEST(Form, ControlsAreListedInConstructionOrderWithTheirContainer) {
    LogForm f;
    std::vector<std::string> names;
    for (auto* c : f.controls())
        names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"lbl", "fra", "lst", "tmr"}));
    // lbl is built directly on the form, so it has no container.
    EXPECT_EQ(f.lst.container(), &f.fra);
    EXPECT_EQ(f.lbl.container(), nullptr);
    EXPECT_EQ(f.fra.children(), (std::vector<ui::Control*>{&f.lst}));
    EXPECT_EQ(f.find("lst"), &f.lst);
    EXPECT_EQ(f.find("nothing"), nullptr);
}

TEST(Form, ShowLoadsOnceAndActivatesWhenItBecomesVisible) {
    LogForm f;
    EXPECT_FALSE(f.loaded());
    // The second show on an already visible form raises neither Load nor Activate, so each of the
    // two Activates in the log comes from a change from hidden to visible.
    f.show();
    f.show();
    f.hide();
    EXPECT_TRUE(f.loaded()) << "hiding keeps the form loaded";
    f.show();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Load", "Activate", "Activate"}));
    // loadedForms is a static registry: show adds the form and a completed unload removes it.
    EXPECT_EQ(ui::Form::loadedForms(), (std::vector<ui::Form*>{&f}));
    f.unload();
    EXPECT_TRUE(ui::Form::loadedForms().empty());
}

TEST(Form, EitherUnloadHandlerMayCancel) {
    struct Case {
        bool cancelQuery, cancelUnload;
        std::vector<std::string> log;
    } cases[] = {
        {true, false, {"QueryUnload 0"}},
        {false, true, {"QueryUnload 0", "Unload"}},
    };
    // A fresh form for each case, because a cancelled unload leaves the form loaded and visible.
    for (const auto& c : cases) {
        LogForm f;
        f.show();
        f.log.clear();
        f.cancelQuery = c.cancelQuery;
        f.cancelUnload = c.cancelUnload;
        // When QueryUnload cancels, Unload is never called; when Unload cancels, both handlers
        // have run.
        EXPECT_FALSE(f.unload(ui::UnloadMode::ControlMenu));
        EXPECT_EQ(f.log, c.log);
        EXPECT_TRUE(f.loaded());
        EXPECT_TRUE(f.visible());
    }
}

TEST(Form, UnloadRestoresTheDesignSoTheNextShowLoadsAFreshForm) {
    LogForm f;
    // Set before the first load, this value becomes part of the design; the list item and timer
    // change made after show are run-time state that unload undoes.
    f.lbl.setCaption("changed at run time");
    f.show();
    f.lst.addItem("a rejected record");
    f.tmr.setEnabled(false);
    // unload returns true when it completed rather than being cancelled.
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.caption(), "Design caption");
    EXPECT_EQ(f.lst.listCount(), 0);
    EXPECT_TRUE(f.tmr.enabled());
    EXPECT_EQ(f.lbl.caption(), "changed at run time") << "set before the first load: design";
    EXPECT_TRUE(f.unload()) << "unloading an unloaded form is a no-op";

    f.show();
    EXPECT_EQ(f.lst.items(), (std::vector<std::string>{"added at load"}));
    // The first QueryUnload logs 1, the mode a plain unload() passes, and the second show runs
    // Load again, which adds the load-time item to an emptied list.
    EXPECT_EQ(f.log, (std::vector<std::string>{"Load", "Activate", "QueryUnload 1", "Unload",
                                               "Load", "Activate"}));
    // onTerminate runs once even when terminate is called twice.
    f.terminate();
    f.terminate();
    EXPECT_EQ(f.log.back(), "Terminate");
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Terminate"), 1);
}

TEST(Form, UnloadFromInsideItsOwnUnloadIsRefused) {
    LogForm f;
    f.show();
    bool inner = true;
    // The nested unload happens while the outer one is still running; it returns false, and the
    // outer call still completes.
    f.onUnload = [&](bool&) { inner = f.unload(); };
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(inner);
}

TEST(Form, LoadHandlerThatUnloadsStopsTheShow) {
    LogForm f;
    // The unload happens inside Load during a modal show, so the form never becomes visible and
    // the modal show returns instead of waiting.
    f.onLoad = [&] { f.unload(); };
    f.show(true);
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.visible());
}

// What a user (or a test driving the headless host) can do to a form.
struct InputForm : ui::Form {
    InputForm() : Form("frmInput") {
        cmd.onClick = [this] { ++clicks; };
        // The list view gets a row so that clickRow(0) has a real row to refuse.
        lv.addColumn("Campo");
        lv.addRow({"COD"});
    }
    ui::Button cmd{*this, "cmd", "&Ok"};
    ui::Frame fra{*this, "fra"};
    ui::CheckBox chk{fra, "chk", "Check"};
    ui::OptionButton opt{fra, "opt", "Option"};
    ui::TextBox txt{*this, "txt"};
    ui::ComboBox cmb{*this, "cmb", ui::ComboBox::Style::DropDownCombo};
    ui::ListView lv{*this, "lv"};
    ui::Button cmdOff{*this, "cmdOff", "Off"};
    int clicks = 0;
};

TEST(Form, ADisabledFormTakesNoUserInputAndKeepsEachControlsOwnState) {
    std::vector<ui::FormEvent> events;  // outlives the form it hears
    InputForm f;
    f.subscribe([&](ui::Form&, ui::FormEvent e, ui::Control*) { events.push_back(e); });
    f.show();
    // cmdOff is disabled on its own first, so the test can show that disabling and re-enabling the
    // form does not overwrite a control's own flag.
    f.cmdOff.setEnabled(false);
    events.clear();

    // Setting the same value twice must raise only one Enabled event.
    f.setEnabled(false);
    f.setEnabled(false);
    EXPECT_FALSE(f.enabled());
    EXPECT_EQ(events, std::vector<ui::FormEvent>{ui::FormEvent::Enabled}) << "once per change";
    // click and clickRow return false when the input is refused.
    EXPECT_FALSE(f.cmd.click());
    f.chk.click();
    f.opt.click();
    f.txt.type("x");
    f.cmb.type("x");
    EXPECT_FALSE(f.lv.clickRow(0));
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.chk.value(), ui::CheckBox::Unchecked);
    EXPECT_FALSE(f.opt.value());
    EXPECT_EQ(f.txt.text(), "");
    EXPECT_EQ(f.cmb.text(), "");
    EXPECT_EQ(f.lv.listIndex(), -1);
    for (ui::Control* c : f.controls())
        EXPECT_EQ(c->enabled(), c != &f.cmdOff) << c->name() << ": its own state is untouched";
    f.txt.setText("from code");
    EXPECT_EQ(f.txt.text(), "from code") << "the program still writes to its controls";

    f.setEnabled(true);
    EXPECT_TRUE(f.cmd.click());
    EXPECT_TRUE(f.chk.usable());
    // usable combines the control's own flag with the form's state, so it differs from enabled()
    // only while something above the control is disabled.
    EXPECT_FALSE(f.cmdOff.usable()) << "disabled before the form was, disabled after";
    EXPECT_EQ(f.clicks, 1);
}

TEST(Form, UnloadPutsBackTheEnabledStateOfTheDesign) {
    // The state in force at show is the design, and unload puts it back whichever way it was
    // changed at run time.
    for (bool design : {true, false}) {
        InputForm f;
        f.setEnabled(design);
        f.show();
        f.setEnabled(!design);
        f.unload();
        EXPECT_EQ(f.enabled(), design);
    }
}

TEST(Form, AControlThatOutlivesItsFrameSitsOnTheForm) {
    ui::Form f("frmOrder");
    // buttons is declared outside the block so it outlives frames; when the frame is destroyed the
    // button must be detached rather than keep pointing at it.
    ui::ControlArray<ui::Button> buttons{"cmd"};
    {
        ui::ControlArray<ui::Frame> frames{"fra"};
        // frames.add returns the new frame, which becomes the button's container.
        buttons.add(0, frames.add(0, f));
        // While the frame exists, disabling it makes the button unusable even though the button's
        // own flag is unchanged.
        frames[0].setEnabled(false);
        EXPECT_FALSE(buttons[0].usable());
    }
    EXPECT_EQ(buttons[0].container(), nullptr);
    EXPECT_TRUE(buttons[0].usable()) << "no longer reads the frame that is gone";
}

TEST(Form, ObserversHearAboutAddedAndRemovedControls) {
    std::vector<std::pair<ui::FormEvent, std::string>> events;  // outlives the form it hears
    ui::Form f("frmDyn");
    f.subscribe([&](ui::Form&, ui::FormEvent e, ui::Control* c) {
        events.emplace_back(e, c ? c->name() : std::string());
    });
    {
        // The array is destroyed at the end of the block, which removes its element from the form
        // and raises ControlRemoved.
        ui::ControlArray<ui::Label> labels{"lblLine"};
        labels.add(3, f, "three");
        EXPECT_EQ(labels[3].caption(), "three") << "announced only once fully built";
    }
    using E = ui::FormEvent;
    EXPECT_EQ(events, (std::vector<std::pair<E, std::string>>{{E::ControlAdded, "lblLine"},
                                                              {E::ControlRemoved, "lblLine"}}));
    EXPECT_TRUE(f.controls().empty());
}

}  // namespace
