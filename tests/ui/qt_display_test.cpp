// Choosing the Qt host at start-up. Its own test program, so that no application object exists
// before a case makes one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "ui/host.h"
#include "ui/qt/qt_host.h"
#include "unused_display.h"

namespace {

// Sets the display variables for one case and puts back what was there.
class DisplayEnvironment {
  public:
    DisplayEnvironment(std::optional<std::string> display, std::optional<std::string> platform) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            if (const char* v = std::getenv(name)) saved_[name] = v;
            unsetenv(name);
        }
        if (display) setenv("DISPLAY", display->c_str(), 1);
        if (platform) setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    }
    ~DisplayEnvironment() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::map<std::string, std::string> saved_;
};

int argc = 1;
char name[] = "ui_qt_display_tests";
char* argv[] = {name, nullptr};

TEST(InstallForDisplay, ADisplayThatCannotBeOpenedLeavesTheHeadlessHost) {
    DisplayEnvironment env(tessel::testing::unusedDisplay(), std::nullopt);
    ui::Host& before = ui::host();
    EXPECT_FALSE(ui::qt::canOpenPlatform(argc, argv));
    EXPECT_EQ(ui::qt::installForDisplay(argc, argv), nullptr);
    EXPECT_EQ(&ui::host(), &before);
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the attempt stayed in the child";
}

TEST(InstallForDisplay, NoDisplayIsNotTriedEvenWhenQtCouldDrawOffscreen) {
    DisplayEnvironment env(std::nullopt, "offscreen");
    ui::Host& before = ui::host();
    EXPECT_EQ(ui::qt::installForDisplay(argc, argv), nullptr);
    EXPECT_EQ(&ui::host(), &before);
}

TEST(InstallForDisplay, APlatformQtCanOpenGetsTheQtHost) {
    // The display is named but the platform Qt opens is the offscreen one, which always opens.
    DisplayEnvironment env(tessel::testing::unusedDisplay(), "offscreen");
    ui::qt::QtHost* host = ui::qt::installForDisplay(argc, argv);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(&ui::host(), host);
    EXPECT_TRUE(ui::qt::canOpenPlatform(argc, argv));
    ui::qt::uninstall();
}

}  // namespace
