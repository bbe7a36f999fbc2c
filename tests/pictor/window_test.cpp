// The converter window rendered by the Qt host (QT_QPA_PLATFORM=offscreen without a display).
#include <gtest/gtest.h>

#include <cstdlib>

#include "pictor/free_image.h"
#include "pictor/frm_convert.h"
#include "pictor_fixture.h"
#include "ui/qt/qt_host.h"

namespace pictor {
namespace {

class WindowTest : public test::PictorTest {
  protected:
    WindowTest() {
        static int argc = 1;
        static char name[] = "pictor_window_tests";
        static char* argv[] = {name, nullptr};
        // Offscreen unless the caller chose a platform: ctest run directly sets none.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ui::qt::install(argc, argv);
    }
    ~WindowTest() override {
        form_.reset();
        ui::qt::uninstall();
    }
};

TEST_F(WindowTest, RendersWithItsControls) {
    test::WriteLines(at("t01/ser.cfg"), {"127.0.0.11", "1"});
    test::WriteLines(at("t02/ser.cfg"), {"127.0.0.12", "1"});
    test::DrawPicture(at("vendors/Ana.jpg"), kFormatJpeg, 40, 40);
    test::DrawPicture(at("vendors/sub/Luis.png"), kFormatPng, 40, 40);
    FrmConvert& form = OpenWindow();
    form.show();
    form.OptVend.click();
    form.ListT.addItem("Estableciendo conexión.");

    ui::qt::QtHost& host = static_cast<ui::qt::QtHost&>(ui::host());
    for (ui::Control* control : form.controls()) {
        if (control->kind() == ui::Control::Kind::Timer) continue;
        EXPECT_NE(host.widgetOf(*control), nullptr) << control->name();
    }
    std::filesystem::path png = at("window.png");
    ASSERT_TRUE(ui::qt::grabToPng(form, png.string()));
    test::PictureInfo info = test::ReadPng(png);
    EXPECT_EQ(info.width, form.width());
    EXPECT_EQ(info.height, form.height());
    // Kept beside the test for a person to look at.
    std::filesystem::copy_file(png, std::filesystem::path(PICTOR_WINDOW_PNG),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace pictor
