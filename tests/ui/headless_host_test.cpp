/*
 * Tests the headless host that the ui layer uses when no windowing host is installed. ui::yield
 * runs due timers of loaded forms; message boxes and input boxes are answered from queues or
 * defaults and recorded; and a modal show ends when the form is hidden or unloaded, or returns
 * with a note when nothing can close it. The Headless fixture puts its own host in place with
 * setHost and restores the previous one in TearDown, so each test starts with empty queues and
 * records. displayPresent is checked on its own against the display environment variables, which
 * that test saves and restores itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_host.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each test gets its own headless host as the current one.
class Headless : public ::testing::Test {
  protected:
    // setHost returns the host it replaces, which TearDown puts back.
    void SetUp() override { previous = ui::setHost(&host); }
    void TearDown() override { ui::setHost(previous); }
    ui::HeadlessHost host;
    ui::Host* previous = nullptr;
};

struct TimerForm : ui::Form {
    TimerForm() : Form("frmTimer") {
        // Each tick counts, and the close button unloads the form, which is how the modal tests
        // end a show.
        Timer1.onTimer = [this] { ++ticks; };
        cmdClose.onClick = [this] { unload(); };
    }
    ui::Timer Timer1{*this, "Timer1", 1, true};
    ui::Button cmdClose{*this, "cmdClose", "Close"};
    int ticks = 0;
};

// Calls yield until `done` or a generous deadline that only a broken host could reach.
template <typename Pred>
void yieldUntil(Pred done) {
    auto deadline = Clock::now() + 10s;
    while (!done() && Clock::now() < deadline)
        ui::yield();
}

TEST_F(Headless, IsTheDefaultHostAndCanBeReplaced) {
    EXPECT_EQ(&ui::host(), &host);
    // Passing nullptr falls back to a built-in headless host that is not the fixture's object; the
    // fixture's host is put back afterwards.
    ui::setHost(nullptr);
    EXPECT_NE(dynamic_cast<ui::HeadlessHost*>(&ui::host()), nullptr);
    EXPECT_NE(&ui::host(), &host);
    ui::setHost(&host);
}

TEST_F(Headless, YieldRunsDueTimersOfLoadedFormsVisibleOrNot) {
    // never is constructed but never loaded, so its timer must not count.
    TimerForm hidden, never;
    hidden.load();  // a background run: loaded, never shown
    yieldUntil([&] { return hidden.ticks >= 3; });
    EXPECT_GE(hidden.ticks, 3);
    EXPECT_EQ(never.ticks, 0) << "an unloaded form's timers do not run";
}

TEST_F(Headless, YieldIsThrottledAndDoesNotWaitForATimer) {
    TimerForm f;
    // With a 60,000 ms interval the timer is not due during the loop, so ticks stays 0.
    f.Timer1.setInterval(60'000);
    f.load();
    auto start = Clock::now();
    for (int i = 0; i < 1000; ++i)
        ui::yield();
    // Not a speed target: a yield that waited for the minute-long timer would never get here.
    EXPECT_LT(Clock::now() - start, 30s);
    EXPECT_EQ(f.ticks, 0);

    // Two yields in a row: the second comes within the ~15 ms period and does nothing.
    f.Timer1.setInterval(1);
    yieldUntil([&] { return f.ticks > 0; });
    int after = f.ticks;
    // After restart the timer is due again almost at once at a 1 ms interval, so the unchanged
    // count after the next yield comes from the throttle and not from the timer.
    f.Timer1.restart();
    ui::yield();
    EXPECT_EQ(f.ticks, after);
}

TEST_F(Headless, ATimerThatYieldsIsNotReentered) {
    TimerForm f;
    int depth = 0, maxDepth = 0;
    // The handler yields for 40 ms; if the host fired the same timer from inside those yields,
    // depth would reach 2.
    f.Timer1.onTimer = [&] {
        ++f.ticks;
        maxDepth = std::max(maxDepth, ++depth);
        auto until = Clock::now() + 40ms;
        while (Clock::now() < until)
            ui::yield();  // a long import yielding between records
        --depth;
    };
    f.load();
    yieldUntil([&] { return f.ticks >= 2; });
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(Headless, MessageBoxesAreRecordedWrittenToStandardErrorAndAnswered) {
    // Only one answer is queued: the first message box takes it, and the second gets its default
    // button's answer.
    host.queueAnswer(ui::MsgResult::No);
    testing::internal::CaptureStderr();
    auto first = ui::msgBox("¿Transferir?", ui::mb::YesNo | ui::mb::Question, "Tessel");
    auto second = ui::msgBox("Fallo en la lectura", ui::mb::Critical);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, ui::MsgResult::No);
    EXPECT_EQ(second, ui::MsgResult::Ok);
    // A message with a title is written as title, colon, space and text; one without a title is
    // written as the text alone, each followed by a newline.
    EXPECT_EQ(err, "Tessel: ¿Transferir?\nFallo en la lectura\n");
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].title, "Tessel");
    EXPECT_EQ(host.messages()[0].style, ui::mb::YesNo | ui::mb::Question);
    EXPECT_EQ(host.messages()[1].answer, ui::MsgResult::Ok);
}

TEST(MsgBox, DefaultAnswerIsTheDefaultButton) {
    using R = ui::MsgResult;
    namespace mb = ui::mb;
    struct Case {
        int style;
        R answer;
    } cases[] = {
        {mb::OkOnly, R::Ok},
        {mb::OkCancel | mb::DefaultButton2, R::Cancel},
        {mb::YesNo | mb::Question, R::Yes},
        {mb::YesNo | mb::DefaultButton2, R::No},
        {mb::YesNoCancel | mb::DefaultButton3, R::Cancel},
        {mb::AbortRetryIgnore | mb::DefaultButton2, R::Retry},
        {mb::RetryCancel | mb::DefaultButton3, R::Retry},  // no third button: the first
        {mb::OkOnly | mb::DefaultButton2, R::Ok},
    };
    // The default answer follows the DefaultButton flag; a flag naming a button the style lacks
    // falls back to the first button, as the RetryCancel and OkOnly rows show.
    for (const auto& c : cases)
        EXPECT_EQ(ui::defaultAnswer(c.style), c.answer) << c.style;
}

TEST_F(Headless, InputBoxesAreAnsweredFromTheQueueThenWithTheDefault) {
    // The queued empty string is returned as it stands, not replaced by the default "3"; once the
    // queue is empty, the third call gets its default "1".
    host.queueInput("41");
    host.queueInput("");
    EXPECT_EQ(ui::inputBox("¿TXT (0-40) ?", "Descriptivo"), "41");
    EXPECT_EQ(ui::inputBox("¿TXT (0-40) ?", "Descriptivo", "3"), "");
    EXPECT_EQ(ui::inputBox("¿Tarifa?", "Tarifa", "1"), "1");
    // Input boxes answered with the default are recorded too, so three calls give three records.
    ASSERT_EQ(host.inputs().size(), 3u);
    EXPECT_EQ(host.inputs()[0].prompt, "¿TXT (0-40) ?");
    EXPECT_EQ(host.inputs()[0].title, "Descriptivo");
    EXPECT_EQ(host.inputs()[2].answer, "1");
}

TEST_F(Headless, ModalShowReturnsWhenATimerUnloadsTheForm) {
    TimerForm f;
    f.Timer1.onTimer = [&] {
        // The third tick unloads the form from inside the timer, which ends the modal show.
        if (++f.ticks == 3) f.unload();
    };
    f.show(true);
    EXPECT_EQ(f.ticks, 3);
    EXPECT_FALSE(f.loaded());
}

TEST_F(Headless, ModalShowLetsTheDriverActAndEndsWhenHidden) {
    TimerForm f;
    f.Timer1.setEnabled(false);
    // The host calls the driver with the shown form during a modal show; clicking cmdClose runs
    // its unload handler.
    host.setModalDriver([](ui::Form& shown) { static_cast<TimerForm&>(shown).cmdClose.click(); });
    f.show(true);
    EXPECT_FALSE(f.loaded());

    // A timer that hides the form also ends the modal show; the form stays loaded.
    host.setModalDriver(nullptr);
    f.Timer1.setEnabled(true);
    f.Timer1.onTimer = [&] { f.hide(); };
    f.show(true);
    EXPECT_TRUE(f.loaded());
    EXPECT_FALSE(f.visible());
}

TEST_F(Headless, ModalShowWithNothingToCloseItReturnsInsteadOfHanging) {
    TimerForm f;
    f.Timer1.setEnabled(false);
    testing::internal::CaptureStderr();
    // The timer is disabled and no driver is set, so nothing can close the form: show returns,
    // leaves the form loaded and writes a note naming the form to standard error.
    f.show(true);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(f.loaded());
    EXPECT_NE(err.find("frmTimer"), std::string::npos);
}

TEST(Display, PresentWhenAVisibleDisplayIsSet) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::pair<std::string, std::string>> saved;
    // Values set before the test are kept so they can be put back at the end.
    for (auto n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (auto n : names)
        unsetenv(n);
    EXPECT_FALSE(ui::displayPresent());
    setenv("WAYLAND_DISPLAY", "", 1);
    EXPECT_FALSE(ui::displayPresent()) << "empty counts as unset";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_FALSE(ui::displayPresent()) << "offscreen is no display";
    unsetenv("QT_QPA_PLATFORM");
    for (auto n : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        setenv(n, "x", 1);
        EXPECT_TRUE(ui::displayPresent()) << n;
        unsetenv(n);
    }
    // Only variables that were set before are restored; the others stay unset from the earlier
    // loop.
    for (auto& [n, v] : saved)
        setenv(n.c_str(), v.c_str(), 1);
}

}  // namespace
