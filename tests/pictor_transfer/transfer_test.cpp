/*
 * Runs FrmConvert's transfer end to end against the shared store database and the four sshd
 * scales. Each test fills the scales table with SetScales, writes pictures under resul, and
 * presses Command1 or CmdTiendas. It then checks the files on each scale, the commands the scales
 * received, the transfer.log report, the ListT messages and the window state afterwards. The cases
 * cover: replication through a master that mounts its slaves' folders, sending to each scale on
 * its own, a typed solo address, removal of old pictures, pings, an unreachable store, a refused
 * table address, and a changed host key.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <fstream>

#include "pictor/frm_convert.h"
#include "pictor/transfer/ping.h"
#include "pictor/transfer/scale_transfer.h"
#include "pictor_fixture.h"
#include "servers.h"

namespace pictor {
namespace {

using test::ReadBytes;
using test::RemoteFiles;
using test::Scale;
using test::WriteBytes;
using test::WriteLines;

// The trailing slash lets file names be appended directly.
constexpr const char* kItems = "/home/qvscale/Pictures/Items/";

class TransferTest : public test::PictorTest {
  protected:
    TransferTest() {
        // Makes sure the database exists and PICTOR_DB_PORT is exported before any window reads
        // them.
        test::StoreServer();
        test::ResetScales();
        for (int n = 1; n <= 4; ++n) {
            for (const char* folder :
                 {"/home/qvscale/Pictures/Items", "/home/qvscale/Pictures/Logos",
                  "/home/qvscale/Pictures/Clients/Export/127002/items",
                  "/home/qvscale/Pictures/Clients/Export/127003/items"})
                Scale(n).makeFolder(folder);
        }
    }

    // A window on the articles, its results listed by the transfer.
    FrmConvert& ArticlesWindow(bool solo, bool borrado, bool noLocal) {
        FrmConvert& form = OpenWindow();
        // Selects the articles; the three check boxes then take solo, borrado and noLocal in that
        // order.
        form.OptArt.setValue(true);
        form.ChkSolo[0].setValue(solo);
        form.ChkBorrado[0].setValue(borrado);
        form.ChkNoLocal.setValue(noLocal);
        return form;
    }

    std::vector<std::string> ReportLines() {
        std::vector<std::string> lines;
        std::ifstream in(at("transfer.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(21));  // without the date and time
        return lines;
    }
};

TEST_F(TransferTest, ReplicationMountsTheSlavesAndSendsEveryPassToTheMaster) {
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}, {2, 1, "127.0.0.3"}});
    WriteBytes(at("resul/a.png"), 500);
    WriteBytes(at("resul/edge.png"), 101);
    // With edge.png at 101 bytes sent and tiny.png at 100 left out, this pins the size limit: only
    // files over 100 bytes go.
    WriteBytes(at("resul/tiny.png"), 100);  // never sent
    FrmConvert& form = ArticlesWindow(false, false, true);
    std::vector<std::string> shown;  // the wait dialog's first line, each distinct text in turn
    // Records each change of the caption, skipping a repeat of the same text, so the order of
    // stages can be compared.
    form.waitDialog().Label1.subscribe([&](ui::Control& label, ui::Prop) {
        std::string text = static_cast<ui::Label&>(label).caption();
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    });
    form.Command1_Click();

    const std::string mount =
        "echo doziza | sudo mount -t cifs -o "
        "username=qvscale,password=doziza,dir_mode=0777,file_mode=0777 ";
    // Only the master gets commands. For each slave, in table order, it runs mkdir, then chmod,
    // then a CIFS mount of that slave's share onto its folder.
    EXPECT_EQ(Scale(1).commands(),
              (std::vector<std::string>{
                  "echo doziza | sudo -S mkdir /home/qvscale/Pictures/Clients/Export/127002",
                  "echo doziza | sudo chmod 0777 /home/qvscale/Pictures/Clients/Export/127002",
                  mount + "//127.0.0.2/pictures /home/qvscale/Pictures/Clients/Export/127002",
                  "echo doziza | sudo -S mkdir /home/qvscale/Pictures/Clients/Export/127003",
                  "echo doziza | sudo chmod 0777 /home/qvscale/Pictures/Clients/Export/127003",
                  mount + "//127.0.0.3/pictures /home/qvscale/Pictures/Clients/Export/127003",
              }));
    const std::vector<std::string> sent = {"a.png", "edge.png"};
    EXPECT_EQ(RemoteFiles(1, kItems), sent);
    // The slaves' copies appear in the master's mounted folders, named after each slave's address.
    EXPECT_EQ(RemoteFiles(1, "/home/qvscale/Pictures/Clients/Export/127002/items/"), sent);
    EXPECT_EQ(RemoteFiles(1, "/home/qvscale/Pictures/Clients/Export/127003/items/"), sent);
    EXPECT_TRUE(RemoteFiles(2, kItems).empty());  // the slaves get them through the master
    EXPECT_TRUE(Scale(2).commands().empty());
    // The content check shows the copy is byte for byte, not merely present.
    EXPECT_EQ(ReadBytes(Scale(1).local(std::string(kItems) + "edge.png")), std::string(101, 'x'));
    EXPECT_EQ(form.scaleTransfer().Slave(2), "127.0.0.3");
    // Each row gets its own report line, and the slaves count as sent 2 even though the files went
    // through the master.
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{
                                 "  127.0.0.1  reachable  sent 2  failed 0",
                                 "  127.0.0.2  reachable  sent 2  failed 0",
                                 "  127.0.0.3  reachable  sent 2  failed 0",
                             }));
    EXPECT_EQ(form.ListT.items(), std::vector<std::string>{"Estableciendo conexión."});
    EXPECT_TRUE(form.scaleTransfer().LastTransferComplete());
    std::erase(shown, "");  // the dialog's design value, put back when it unloads
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Starting Transfer...", "Transfer Art. Images...:127.0.0.1",
                                        "Transfer Art. Images...:127.0.0.2",
                                        "Transfer Art. Images...:127.0.0.3"}));
    EXPECT_FALSE(form.waitDialog().visible());
    EXPECT_TRUE(form.Command1.usable());  // window and frames enabled again
    // The temporary tmpimg.png in the working folder is removed once the transfer ends.
    EXPECT_FALSE(std::filesystem::exists(at("tmpimg.png")));
}

TEST_F(TransferTest, WithoutReplicationEachScaleGetsTheFilesAndAFailureStopsNothing) {
    // Every row has counter 1 and replication is off, so each scale is sent to on its own.
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}, {1, 3, "127.0.0.3"}});
    for (const char* name : {"a.png", "b.png", "c.png"})
        WriteBytes(at(std::string("resul/") + name), 300);
    // The folder makes the write of b.png alone fail on scale 2; a.png and c.png still arrive.
    Scale(2).makeFolder(std::string(kItems) + "b.png");  // a folder where b.png should go
    Scale(3).stop();                                     // answers the ping, refuses SSH
    FrmConvert& form = ArticlesWindow(false, false, false);
    form.Command1_Click();
    // Restarted so that later tests find scale 3 up.
    Scale(3).start();

    EXPECT_EQ(RemoteFiles(1, kItems), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(RemoteFiles(2, kItems), (std::vector<std::string>{"a.png", "c.png"}));
    std::vector<std::string> report = ReportLines();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "  127.0.0.1  reachable  sent 3  failed 0");
    // rfind with position 0 checks only the prefix, since the error text after "write " may vary.
    EXPECT_EQ(report[1].rfind("  127.0.0.2  reachable  sent 2  failed 1: b.png: write ", 0), 0u)
        << report[1];
    EXPECT_EQ(report[2].rfind("  127.0.0.3  reachable  sent 0  failed 4: session: connect", 0), 0u)
        << report[2];
    // Any failed file or session leaves LastTransferComplete false.
    EXPECT_FALSE(form.scaleTransfer().LastTransferComplete());
}

TEST_F(TransferTest, SoloSendsOnlyToTheTypedAddressWhichIsPingedNormalised) {
    test::SetScales({{1, 1, "127.0.0.2"}, {1, 2, "127.0.0.3"}});
    WriteBytes(at("resul/a.png"), 300);
    FrmConvert& form = ArticlesWindow(true, false, false);
    // The padded, zero-filled address typed with solo set is used in place of the table's rows.
    form.TxtIP.setText(" 127.000.000.001 ");
    std::vector<std::uint32_t> echoed;
    // The ping is replaced by one that calls Ping with an echo function, which records the address
    // as a 32-bit value and reports success, so no packet is sent.
    form.scaleTransfer().SetPing([&](std::string_view address) {
        return Ping(form.folder(), address, [&](std::uint32_t a) {
            echoed.push_back(a);
            return std::optional<int>(kIpSuccess);
        });
    });
    form.Command1_Click();

    EXPECT_EQ(RemoteFiles(1, kItems), std::vector<std::string>{"a.png"});
    EXPECT_TRUE(RemoteFiles(2, kItems).empty());
    EXPECT_TRUE(RemoteFiles(3, kItems).empty());
    ASSERT_FALSE(echoed.empty());
    for (std::uint32_t address : echoed)
        EXPECT_EQ(address, ::inet_addr("127.0.0.1"));
    // The session's host is the text as typed: its key is recorded under that name.
    EXPECT_NE(ReadBytes(at("known_hosts")).find("[127.000.000.001]:"), std::string::npos);
    EXPECT_EQ(ReportLines(),
              std::vector<std::string>{"  127.000.000.001  reachable  sent 1  failed 0"});
}

TEST_F(TransferTest, AnEmptyResultsFolderStillRemovesTheOldPictures) {
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}});
    for (int n : {1, 2}) {
        // Each scale gets four picture files of mixed extension case plus keep.gif; only keep.gif
        // may survive the removal.
        for (const char* name : {"old.png", "old.JPG", "old.jpeg", "old.bmp", "keep.gif"})
            WriteBytes(Scale(n).local(std::string("/home/qvscale/Pictures/Logos/") + name), 10);
    }
    FrmConvert& form = OpenWindow();  // no option selected: the logos
    form.ChkBorrado[0].setValue(true);
    form.Command1_Click();
    for (int n : {1, 2})
        EXPECT_EQ(RemoteFiles(n, "/home/qvscale/Pictures/Logos/"),
                  std::vector<std::string>{"keep.gif"});
    // With nothing in resul, the list of images stays empty even though the removal still ran.
    EXPECT_TRUE(form.ListImg.items().empty());
}

TEST_F(TransferTest, WithNoPingFileAScaleThatIsDownOnlyFailsItsSession) {
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}});
    WriteBytes(at("resul/a.png"), 300);
    // An empty noping.txt turns off pinging, so the stopped scale counts as reachable and fails
    // only at connect.
    std::ofstream(at("noping.txt"));
    Scale(2).stop();
    FrmConvert& form = ArticlesWindow(false, false, false);
    form.Command1_Click();
    Scale(2).start();
    EXPECT_EQ(RemoteFiles(1, kItems), std::vector<std::string>{"a.png"});
    std::vector<std::string> report = ReportLines();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[1].rfind("  127.0.0.2  reachable  sent 0  failed 2: session: connect", 0), 0u)
        << report[1];
    // A session failure adds no ListT message, unlike a failed ping.
    EXPECT_EQ(form.ListT.items(), std::vector<std::string>{"Estableciendo conexión."});
}

TEST_F(TransferTest, AStoreThatCannotBeReachedGetsNothing) {
    WriteLines(at("t01/ser.cfg"), {"127.0.0.1", "1"});
    test::SetScales({{1, 1, "127.0.0.1"}});
    WriteBytes(at("resul/a.png"), 300);
    FrmConvert& form = ArticlesWindow(false, false, false);

    // In the first run the ping yields 0 for the store, reported as "Sin PING". In the second run
    // it yields 1, so the run reaches the database, which is stopped: "Sin conexión BBDD".
    form.scaleTransfer().SetPing(
        [](std::string_view address) { return address == "127.0.0.1" ? 0 : 1; });
    form.Command1_Click();
    form.scaleTransfer().SetPing([](std::string_view) { return 1; });
    test::StoreServer().stop();
    form.Command1_Click();
    // Restarted here so the remaining tests and later calls find the database up.
    test::StoreServer().start();

    EXPECT_EQ(form.ListT.items(), (std::vector<std::string>{
                                      "Estableciendo conexión.",
                                      "T01 - 127.0.0.1-->Sin PING.",
                                      "Estableciendo conexión.",
                                      "T01 - 127.0.0.1-->Sin conexión BBDD.",
                                  }));
    EXPECT_TRUE(RemoteFiles(1, kItems).empty());
    std::vector<std::string> report = ReportLines();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0],
              "T01 - 127.0.0.1  127.0.0.1  not reachable (no ping): nothing sent to "
              "this store");
    EXPECT_EQ(report[1].rfind("T01 - 127.0.0.1  127.0.0.1  database not reachable", 0), 0u);
    EXPECT_FALSE(form.scaleTransfer().LastTransferComplete());
    EXPECT_TRUE(form.Command1.usable());
    // After a failed store, the animation is hidden and the timer stopped.
    EXPECT_FALSE(form.DXGIF3.visible());
    EXPECT_FALSE(form.Timer1.enabled());
}

TEST_F(TransferTest, CmdTiendasTransfersToEveryStore) {
    WriteLines(at("t01/ser.cfg"), {"127.0.0.1", "1"});
    WriteLines(at("t02/ser.cfg"), {"127.0.0.2", "1"});
    // Both stores read the same shared scales table, so each sends a.png to 127.0.0.3. The report
    // shows the store first, then the scale address.
    test::SetScales({{1, 1, "127.0.0.3"}});
    WriteBytes(at("resul/a.png"), 300);
    FrmConvert& form = ArticlesWindow(false, false, false);
    // A leftover line, which CmdTiendas must clear before listing.
    form.ListT.addItem("old line");
    form.CmdTiendas_Click();
    EXPECT_EQ(form.ListT.items(),
              std::vector<std::string>(2, "Estableciendo conexión."));  // cleared first
    EXPECT_EQ(RemoteFiles(3, kItems), std::vector<std::string>{"a.png"});
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{
                                 "T01 - 127.0.0.1  127.0.0.3  reachable  sent 1  failed 0",
                                 "T02 - 127.0.0.2  127.0.0.3  reachable  sent 1  failed 0",
                             }));
    EXPECT_FALSE(form.DXGIF2.visible());
}

TEST_F(TransferTest, AnAddressThatIsNoPlainAddressIsRefusedForItsRow) {
    // The middle row's ip is not a plain dotted IPv4 address and must be refused without being
    // passed to any command.
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "1.2.3.4; rm -rf /"}, {1, 3, "127.0.0.3"}});
    WriteBytes(at("resul/a.png"), 300);
    // The row is checked both with and without replication, giving three report lines per run.
    for (bool noLocal : {true, false}) {
        FrmConvert& form = ArticlesWindow(false, false, noLocal);
        form.Command1_Click();
        EXPECT_FALSE(form.scaleTransfer().LastTransferComplete());
    }
    // No command sent to the master carries text from the refused row.
    for (const std::string& command : Scale(1).commands())
        EXPECT_EQ(command.find("rm -rf"), std::string::npos) << command;
    EXPECT_EQ(Scale(1).commands().size(), 3u);  // the mount of 127.0.0.3 only
    EXPECT_EQ(RemoteFiles(1, "/home/qvscale/Pictures/Clients/Export/127003/items/"),
              std::vector<std::string>{"a.png"});
    std::vector<std::string> report = ReportLines();
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(report[1],
              "  1.2.3.4; rm -rf /  refused: the scale table gives no dotted IPv4 "
              "address (row 1); nothing sent for it");
    // report[1] and report[4] are the second line of each run; both runs refuse the row the same
    // way.
    EXPECT_EQ(report[4], report[1]);
}

TEST_F(TransferTest, AChangedHostKeyRefusesThatScaleOnly) {
    test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}});
    WriteBytes(at("resul/a.png"), 300);
    std::ofstream(at("known_hosts")) << Scale(4).knownHostsLine("127.0.0.2") << "\n";
    FrmConvert& form = ArticlesWindow(false, false, false);
    form.Command1_Click();
    EXPECT_EQ(RemoteFiles(1, kItems), std::vector<std::string>{"a.png"});
    EXPECT_TRUE(RemoteFiles(2, kItems).empty());
    EXPECT_EQ(form.ListT.items(),
              (std::vector<std::string>{"Estableciendo conexión.",
                                        "-->Clave de host cambiada en 127.0.0.2: borre su línea de "
                                        "known_hosts si la balanza se reinstaló."}));
    std::vector<std::string> report = ReportLines();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_NE(report[1].find("the host key of 127.0.0.2 is not the one recorded; if the scale "
                             "was reinstalled, delete its line from " +
                             at("known_hosts").string()),
              std::string::npos)
        << report[1];
}

}  // namespace
}  // namespace pictor
