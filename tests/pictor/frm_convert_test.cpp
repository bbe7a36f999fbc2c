/*
 * Tests of the FrmConvert window, each opening a fresh window in the fixture's temporary folder
 * through OpenWindow. A test first seeds any settings files it needs with WriteLines
 * (cfgconvert.cfg, convert.cfg and the per-store tNN/ser.cfg files), because the window reads them
 * while it loads. It then drives controls by clicking or setting values and checks captions,
 * states and the files written. endCalls_ counts the program-end callback that the fixture hands
 * to the window.
 */
#include <gtest/gtest.h>
#include <cstdlib>

#include "pictor/frm_convert.h"
#include "pictor_fixture.h"
#include "ui/host.h"

namespace pictor {
namespace {

using test::ReadBytes;
using test::WriteLines;

class FrmConvertTest : public test::PictorTest {};

TEST_F(FrmConvertTest, StartUpMakesTheFoldersAndShowsTheDefaults) {
    // A folder named "Publi" already exists before the window loads.
    std::filesystem::create_directories(at("Publi"));  // an existing folder in another case
    FrmConvert& form = OpenWindow();
    // Start-up creates all six of these folders under the program folder.
    for (const char* name : {"items", "Publi", "families", "vendors", "logos", "resul"}) {
        EXPECT_TRUE(std::filesystem::is_directory(at(name))) << name;
    }
    // On a case-sensitive file system, this shows that start-up reused the differently cased
    // "Publi" folder and did not create a second one.
    EXPECT_FALSE(std::filesystem::exists(at("publi")));
    EXPECT_EQ(form.OptPubli.caption(), "Publicidad (800x347)");
    EXPECT_EQ(form.OptArt.caption(), "Artículos (90x90)");
    EXPECT_EQ(form.OptVend.caption(), "Vendedores (90x90)");
    EXPECT_EQ(form.OptFam.caption(), "Familias (90x90)");
    EXPECT_EQ(form.OptLogo.caption(), "Logos (432x100)");
    EXPECT_EQ(form.Shape1.backColor(), kShapeIdle);
    EXPECT_FALSE(form.DXGIF2.visible());
    EXPECT_FALSE(form.DXGIF3.visible());
    // No store: the store list and what depends on it are off; the single transfer stays.
    EXPECT_FALSE(form.CmbT.enabled());
    EXPECT_FALSE(form.CmdTiendas.enabled());
    EXPECT_FALSE(form.ListT.enabled());
    // Checked with usable() rather than enabled(), so the button must really be operable without
    // any store configured.
    EXPECT_TRUE(form.Command1.usable());
}

// The form's layout: each control reports its frame through container(), and a null frame means
// the control sits in no frame.
TEST_F(FrmConvertTest, EveryControlSitsInItsFrame) {
    FrmConvert& form = OpenWindow();
    const struct {
        ui::Control* control;
        ui::Frame* frame;
    } kCases[] = {
        {&form.OptPubli, &form.FrameTipo},
        {&form.OptLogo, &form.FrameTipo},
        {&form.ChkItem, &form.FrameTipo},
        {&form.CmdProcess, &form.FrameTipo},
        {&form.CmdSave, &form.FrameToBAL},
        {&form.ChkNoLocal, &form.FrameToBAL},
        {&form.ChkSolo[0], &form.FrameToBAL},
        {&form.ChkBorrado[0], &form.FrameToBAL},
        {&form.Command1, &form.FrameToBAL},
        {&form.TxtIP, &form.FrameToBAL},
        {&form.LblIP, &form.FrameToBAL},
        {&form.CmdToFolder, &form.FrameToFolder},
        {&form.ChkBorrado[1], &form.FrameToFolder},
        {&form.ListImg, nullptr},
        {&form.CmbT, nullptr},
        {&form.ListT, nullptr},
    };
    // The control's name is streamed into the failure message so that a failing case can be
    // identified.
    for (const auto& c : kCases)
        EXPECT_EQ(c.control->container(), c.frame) << c.control->name();
}

TEST_F(FrmConvertTest, StartUpReadsTheSettingsFiles) {
    // The first line of cfgconvert.cfg sets only the advertising width; 1024 turns the caption
    // into "Publicidad (1024x347)" and leaves the 90x90 options unchanged.
    WriteLines(at("cfgconvert.cfg"), {"1024"});
    // convert.cfg holds the address and then three flags padded with spaces, which map in order to
    // ChkSolo[0], ChkBorrado[0] and ChkNoLocal.
    WriteLines(at("convert.cfg"), {"127.0.0.4", " 1 ", " 0 ", " 1 "});
    FrmConvert& form = OpenWindow();
    EXPECT_EQ(form.OptPubli.caption(), "Publicidad (1024x347)");
    EXPECT_EQ(form.OptArt.caption(), "Artículos (90x90)");
    EXPECT_EQ(form.TxtIP.text(), "127.0.0.4");
    EXPECT_EQ(form.ChkSolo[0].value(), 1);
    EXPECT_EQ(form.ChkBorrado[0].value(), 0);
    EXPECT_EQ(form.ChkNoLocal.value(), 1);
}

TEST_F(FrmConvertTest, StoreListSelectsTheFirstStore) {
    // The second line of ser.cfg decides whether a store is listed: T02 with "1" appears, and T05
    // with "0" does not.
    WriteLines(at("t02/ser.cfg"), {"127.0.0.2", "1"});
    WriteLines(at("t05/ser.cfg"), {"127.0.0.5", "0"});
    FrmConvert& form = OpenWindow();
    EXPECT_EQ(form.CmbT.items(), std::vector<std::string>{"T02 - 127.0.0.2"});
    EXPECT_EQ(form.CmbT.listIndex(), 0);
    // Selecting the first store also copies its address into TxtIP, which replaces the default
    // that the fixture set.
    EXPECT_EQ(form.TxtIP.text(), "127.0.0.2");
    EXPECT_TRUE(form.CmbT.enabled());
    EXPECT_TRUE(form.CmdTiendas.enabled());
    // A key press returns 0, so typed text never reaches the store list.
    EXPECT_EQ(form.CmbT.keyPress('x'), 0);  // only picked, never typed
}

TEST_F(FrmConvertTest, SaveWritesTheControlsAndStartUpBringsThemBack) {
    FrmConvert& form = OpenWindow();
    form.TxtIP.setText("127.0.0.8");
    form.ChkBorrado[0].setValue(1);
    form.CmdSave.click();
    EXPECT_EQ(ReadBytes(at("convert.cfg")), "127.0.0.8\r\n 0 \r\n 1 \r\n 0 \r\n");

    // A second OpenWindow replaces the first window, and the new window loads the file just saved.
    FrmConvert& again = OpenWindow();
    EXPECT_EQ(again.TxtIP.text(), "127.0.0.8");
    EXPECT_EQ(again.ChkBorrado[0].value(), 1);
}

TEST_F(FrmConvertTest, ClosingAndAbandonarEndTheProgram) {
    FrmConvert& form = OpenWindow();
    // Showing the wait dialog starts its TimerWait.
    form.waitDialog().show();
    EXPECT_TRUE(form.waitDialog().TimerWait.active());
    // The dialog's own Command1 ends the program exactly once.
    form.waitDialog().Command1.click();
    EXPECT_EQ(endCalls_, 1);
    form.waitDialog().unload();
    EXPECT_FALSE(form.waitDialog().TimerWait.enabled());
    // Closing the main window from the control menu ends the program again, so the count reaches
    // at least 2.
    form.unload(ui::UnloadMode::ControlMenu);
    EXPECT_GE(endCalls_, 2);
}

TEST_F(FrmConvertTest, TransfersWithoutAStoreDatabaseSayNoConnection) {
    ::setenv("PICTOR_DB_PORT", "1", 1);  // nothing listens there
    WriteLines(at("t01/ser.cfg"), {"127.0.0.11", "1"});
    WriteLines(at("t04/ser.cfg"), {"127.0.0.14", "1"});
    FrmConvert& form = OpenWindow();
    // A single transfer goes to the selected store T01 and logs a connection line followed by the
    // failure line.
    form.Command1.click();
    EXPECT_EQ(form.ListT.items(), (std::vector<std::string>{
                                      "Estableciendo conexión.",
                                      "T01 - 127.0.0.11-->Sin conexión BBDD.",
                                  }));

    form.CmdTiendas.click();  // clears the list, then once per store
    EXPECT_EQ(form.ListT.items(), (std::vector<std::string>{
                                      "Estableciendo conexión.",
                                      "T01 - 127.0.0.11-->Sin conexión BBDD.",
                                      "Estableciendo conexión.",
                                      "T04 - 127.0.0.14-->Sin conexión BBDD.",
                                  }));
    // TxtIP is left holding the address of the last store tried.
    EXPECT_EQ(form.TxtIP.text(), "127.0.0.14");
    // After the failed transfers, the busy animation is hidden, Timer1 is stopped and Command1 can
    // be used again.
    EXPECT_FALSE(form.DXGIF2.visible());
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_TRUE(form.Command1.usable());
}

TEST_F(FrmConvertTest, WindowDisableRestoresEachControl) {
    FrmConvert& form = OpenWindow();  // no store: CmbT starts disabled
    form.SetWindowEnabled(false);
    form.SetWindowEnabled(false);
    EXPECT_FALSE(form.CmdStop.usable());
    EXPECT_FALSE(form.FrameTipo.usable());
    form.SetWindowEnabled(true);
    EXPECT_TRUE(form.CmdStop.usable());
    EXPECT_TRUE(form.FrameTipo.usable());
    // CmbT was already disabled before, so enabling the window returns it to that state rather
    // than turning it on.
    EXPECT_FALSE(form.CmbT.usable());
}

}  // namespace
}  // namespace pictor
