/*
 * Tests of copying results from resul into a pictures/<type> folder, started by CmdToFolder after
 * a confirmation that host_.queueAnswer answers. Clicking ChkBorrado[1] also deletes the old
 * pictures in the destination first. A test can record the wait dialog's label captions to follow
 * progress, and ListT collects copies that failed. CopyResultsToFolder is also called directly
 * with a LocalCopyHost, and MatchesMask is tested on its own.
 */
#include <gtest/gtest.h>

#include "pictor/frm_convert.h"
#include "pictor/local_copy.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

using test::FileNames;
using test::WriteBytes;

class LocalCopyTest : public test::PictorTest {
  protected:
    // Every job must leave the window usable again: frames, list and stop button enabled, the wait
    // dialog unloaded and the temporary tmpimg.png removed.
    void ExpectWindowBack(FrmConvert& form) {
        for (ui::Control* control :
             {static_cast<ui::Control*>(&form.FrameTipo), static_cast<ui::Control*>(&form.ListImg),
              static_cast<ui::Control*>(&form.FrameToFolder),
              static_cast<ui::Control*>(&form.FrameToBAL),
              static_cast<ui::Control*>(&form.CmdStop)}) {
            EXPECT_TRUE(control->enabled()) << control->name();
        }
        EXPECT_FALSE(form.waitDialog().loaded());
        EXPECT_FALSE(std::filesystem::exists(at("tmpimg.png")));
    }
};

TEST_F(LocalCopyTest, VendorsAfterDeletingTheOldPictures) {
    // With deletion on, x.png, y.JPG, z.jpeg and w.bmp are removed whatever their letter case,
    // while keep.gif and keep.txt stay.
    for (const char* old : {"x.png", "y.JPG", "z.jpeg", "w.bmp", "keep.gif", "keep.txt"}) {
        WriteBytes(at("pictures/vendors") / old, 200);
    }
    // The 101-byte result is copied; the 100-byte one is listed and shown in progress but not
    // copied, and no failure line is written for it.
    WriteBytes(at("resul/ana.png"), 101);
    WriteBytes(at("resul/tiny.png"), 100);
    FrmConvert& form = OpenWindow();
    std::vector<std::string> progress;
    // Every caption change on the two labels is recorded in order, so the test can check the
    // sequence of progress messages.
    for (ui::Label* label : {&form.waitDialog().Label1, &form.waitDialog().Label2}) {
        label->subscribe([&progress](ui::Control& control, ui::Prop what) {
            if (what == ui::Prop::Caption) {
                progress.push_back(control.name() + ": " +
                                   static_cast<ui::Label&>(control).caption());
            }
        });
    }
    form.OptVend.click();
    form.ChkBorrado[1].click();
    // Answers the confirmation message box that CmdToFolder raises before copying.
    host_.queueAnswer(ui::MsgResult::Yes);
    form.CmdToFolder.click();

    ASSERT_EQ(host_.messages().size(), 1u);
    EXPECT_EQ(host_.messages()[0].text,
              "Se transferirán imágenes a carpeta TesselQV de:VENDEDORES");
    EXPECT_EQ(FileNames(at("pictures/vendors")),
              (std::vector<std::string>{"ana.png", "keep.gif", "keep.txt"}));
    EXPECT_EQ(form.ListImg.items(), (std::vector<std::string>{at("resul/ana.png").string(),
                                                              at("resul/tiny.png").string()}));
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Label1: Starting Transfer to TesselQV folder...",
                                        "Label1: Transfer Vend. Images...:", "Label2: ana.png",
                                        "Label2: tiny.png"}));  // the last two: unload
    EXPECT_TRUE(form.ListT.items().empty());                    // the small file is not reported
    ExpectWindowBack(form);
}

TEST_F(LocalCopyTest, NoOptionSelectedMeansLogos) {
    WriteBytes(at("pictures/logos/old.png"), 200);
    WriteBytes(at("resul/logo.png"), 300);
    FrmConvert& form = OpenWindow();
    host_.queueAnswer(ui::MsgResult::Yes);
    form.CmdToFolder.click();
    EXPECT_EQ(host_.messages().at(0).text, "Se transferirán imágenes a carpeta TesselQV de:LOGOS");
    // Deletion was not ticked, so old.png stays next to the copied logo.
    EXPECT_EQ(FileNames(at("pictures/logos")), (std::vector<std::string>{"logo.png", "old.png"}));
    ExpectWindowBack(form);
}

TEST_F(LocalCopyTest, AnsweringNoChangesNothing) {
    WriteBytes(at("resul/logo.png"), 300);
    std::filesystem::create_directories(at("pictures/logos"));
    FrmConvert& form = OpenWindow();
    form.ChkBorrado[1].click();
    host_.queueAnswer(ui::MsgResult::No);
    // With the answer No, nothing is deleted or copied and ListImg stays empty, even though
    // deletion was ticked.
    form.CmdToFolder.click();
    EXPECT_TRUE(FileNames(at("pictures/logos")).empty());
    EXPECT_EQ(form.ListImg.listCount(), 0);
    ExpectWindowBack(form);
}

TEST_F(LocalCopyTest, FailedCopiesAreReportedAndTheWindowComesBack) {
    WriteBytes(at("resul/a.png"), 300);
    WriteBytes(at("resul/b.png"), 300);
    // The destination folder is missing, so every copy fails and each file gets its own line in
    // ListT, in listing order.
    FrmConvert& form = OpenWindow();  // no "\pictures\logos\" folder
    host_.queueAnswer(ui::MsgResult::Yes);
    form.CmdToFolder.click();
    EXPECT_EQ(form.ListT.items(),
              (std::vector<std::string>{"No se pudo copiar: a.png", "No se pudo copiar: b.png"}));
    ExpectWindowBack(form);
}

// A result that vanishes between the listing and its copy.
class VanishingHost : public LocalCopyHost {
  public:
    // Deletes victim_ as soon as entry 0 is selected, which happens after the list was built but
    // before that file is copied.
    explicit VanishingHost(std::filesystem::path victim) : victim_(std::move(victim)) {}
    void Pause() override {}
    void SelectEntry(std::size_t index) override {
        if (index == 0) std::filesystem::remove(victim_);
    }
    void ShowProgress(std::string_view, std::string_view) override {}
    void CopyFailed(std::string_view name) override { failed.emplace_back(name); }
    std::vector<std::string> failed;

  private:
    std::filesystem::path victim_;
};

TEST_F(LocalCopyTest, VanishedResultIsPassedOver) {
    WriteBytes(at("resul/a.png"), 300);
    WriteBytes(at("resul/b.png"), 300);
    std::filesystem::create_directories(at("pictures/items"));
    VanishingHost host(at("resul/a.png"));
    // The job names the results folder, the temporary image path and the destination folder, with
    // no deletion.
    LocalCopyJob job{at("resul"), at("tmpimg.png"), at("pictures/items"), false, "x"};
    EXPECT_EQ(
        CopyResultsToFolder(job, {at("resul/a.png").string(), at("resul/b.png").string()}, host),
        1u);
    // The vanished file is reported through CopyFailed, and the run goes on to copy b.png.
    EXPECT_EQ(host.failed, std::vector<std::string>{"a.png"});
    EXPECT_EQ(FileNames(at("pictures/items")), std::vector<std::string>{"b.png"});
}

// "a.png.txt" and "png" fail because ".png" must end the name, and "a.jpeg" does not match
// "*.jpg".
TEST(LocalCopy, MasksIgnoreLetterCase) {
    EXPECT_TRUE(MatchesMask("A.PNG", "*.png"));
    EXPECT_TRUE(MatchesMask("a.jpeg", "*.jpeg"));
    EXPECT_FALSE(MatchesMask("a.jpeg", "*.jpg"));
    EXPECT_FALSE(MatchesMask("a.png.txt", "*.png"));
    EXPECT_FALSE(MatchesMask("png", "*.png"));
}

}  // namespace
}  // namespace pictor
