// Sends 250 result pictures (PNG, 460 x 347) to three scales on loopback with the window's
// transfer ("Trans. a Balanzas", every scale of the store's list, no replication), and the same
// files to the same three addresses, one after the other, with OpenSSH's `sftp -b`; prints both
// times and their ratio. The scales are three sshd of tests/fixtures on 127.0.0.1 to 127.0.0.3
// and the store database a MariaDB of tests/fixtures: run as root.
//   pictor_transfer_bench [runs]   (default 3; the best run of each counts)
#include <FreeImage.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fixtures/mariadb_server.h"
#include "fixtures/server_process.h"
#include "fixtures/sshd_server.h"
#include "fixtures/temporary_folder.h"
#include "pictor/free_image.h"
#include "pictor/frm_convert.h"
#include "pictor/transfer/scale_transfer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tessel::fixtures::TemporaryFolder;

constexpr int kPictures = 250;
constexpr int kScales = 3;
// Each put in the batch appends a file name straight to this folder, so the trailing slash is
// needed; every sshd gets this folder made before any run.
constexpr const char* kRemote = "/home/qvscale/Pictures/Items/";

// The fixed seed 7 gives the same 250 files on every call; the first byte shifts with i so no two
// pictures are alike, and the noise byte keeps the PNG encoder from squeezing them to nothing.
void MakeResults(const fs::path& folder) {
    fs::create_directories(folder);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(0, 40);
    for (int i = 0; i < kPictures; ++i) {
        pictor::Bitmap bitmap(FreeImage_Allocate(460, 347, 24));
        for (unsigned y = 0; y < 347; ++y) {
            BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
            for (unsigned x = 0; x < 460; ++x) {
                line[x * 3] = static_cast<BYTE>((x + i) % 256);
                line[x * 3 + 1] = static_cast<BYTE>(y % 256);
                line[x * 3 + 2] = static_cast<BYTE>(noise(random));
            }
        }
        pictor::SaveImage(pictor::kFormatPng, bitmap.get(), folder / fmt::format("art{:03}.png", i),
                          0);
    }
}

// The key has an empty passphrase so sftp in batch mode can use it without asking; the first line
// of id.pub becomes each sshd's authorized key.
std::string PublicKey(const TemporaryFolder& keys) {
    tessel::fixtures::RunOrThrow(
        {"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (keys / "id").string()},
        keys / "keygen.log");
    std::ifstream in(keys / "id.pub");
    std::string line;
    std::getline(in, line);
    return line;
}

// Only Command1_Click is timed; building and loading the form stay outside the measure.
double PictorRun(const fs::path& home) {
    // Removing known_hosts first makes every run start from the same state of that file.
    fs::remove(home / "known_hosts");
    pictor::FrmConvert form(pictor::ProgramFolder(home), {}, [] {});
    form.TxtIP.setText("127.0.0.1");
    form.load();
    form.TxtIP.setText("127.0.0.1");
    form.OptArt.setValue(true);
    auto start = Clock::now();
    form.Command1_Click();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // An incomplete transfer throws rather than returning a time that would look faster than it
    // was.
    if (!form.scaleTransfer().LastTransferComplete())
        throw std::runtime_error("pictor's transfer was not complete: see transfer.log");
    return seconds;
}

// The batch is written before the clock starts, and the same batch serves all three scales.
double SftpRun(const TemporaryFolder& keys, const fs::path& results, int port) {
    std::ofstream batch(keys / "batch");
    for (const auto& entry : fs::directory_iterator(results))
        batch << "put " << entry.path().string() << " " << kRemote
              << entry.path().filename().string() << "\n";
    batch.close();
    auto start = Clock::now();
    // The three sftp sessions run one after the other, so the time is their sum; accept-new with a
    // private known_hosts records each host key without a prompt, and BatchMode makes sftp fail
    // instead of asking.
    for (int n = 1; n <= kScales; ++n) {
        tessel::fixtures::RunOrThrow(
            {"/usr/bin/sftp", "-q", "-b", (keys / "batch").string(), "-P", std::to_string(port),
             "-i", (keys / "id").string(), "-o", "StrictHostKeyChecking=accept-new", "-o",
             "UserKnownHostsFile=" + (keys / "known_hosts").string(), "-o", "BatchMode=yes",
             "qvscale@127.0.0." + std::to_string(n)},
            keys / "sftp.log");
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or zero argument gives atoi 0, which max lifts to one run.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    TemporaryFolder home("pictor-transfer-bench");
    TemporaryFolder keys("pictor-transfer-keys");
    MakeResults(home / "resul");

    // The scales table lists the three loopback addresses under counter 1, which the transfer
    // reads through PICTOR_DB_PORT.
    tessel::fixtures::MariaDbServer database;
    database.execute(
        "create database mbd; create table mbd.scales (counter int, number int, ip varchar(40));"
        "insert into mbd.scales values (1,1,'127.0.0.1'),(1,2,'127.0.0.2'),(1,3,'127.0.0.3');"
        "create user 'nvkMaster'@'%' identified by 'doziza'; grant all on mbd.* to "
        "'nvkMaster'@'%';");
    ::setenv("PICTOR_DB_PORT", std::to_string(database.port()).c_str(), 1);

    std::string key = PublicKey(keys);
    std::vector<std::unique_ptr<tessel::fixtures::SshdServer>> scales;
    int port = 0;
    // The first sshd is given port 0, and each next one the port() of the one before, so the
    // single port exported in PICTOR_SSH_PORT serves all three addresses.
    for (int n = 1; n <= kScales; ++n) {
        tessel::fixtures::SshdServer::Options options;
        options.addresses = {"127.0.0." + std::to_string(n)};
        options.authorizedKey = key;
        options.port = port;
        scales.push_back(std::make_unique<tessel::fixtures::SshdServer>(options));
        scales.back()->makeFolder(kRemote);
        port = scales.back()->port();
    }
    ::setenv("PICTOR_SSH_PORT", std::to_string(port).c_str(), 1);

    // Starting at 1e9 lets min keep the best run; each run times pictor and then sftp, so both
    // meet the same state of the machine.
    double pictor = 1e9;
    double sftp = 1e9;
    for (int run = 0; run < runs; ++run) {
        pictor = std::min(pictor, PictorRun(home.path()));
        sftp = std::min(sftp, SftpRun(keys, home / "resul", port));
    }
    // The bytes only feed the MB figure printed below; each run sends them once per scale.
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(home / "resul"))
        bytes += entry.file_size();
    fmt::print("{} pictures ({:.1f} MB) to {} scales on loopback, best of {} runs\n", kPictures,
               static_cast<double>(bytes) / 1e6, kScales, runs);
    fmt::print("pictor transfer   {:7.3f} s\n", pictor);
    fmt::print("sftp -b x {}       {:7.3f} s\n", kScales, sftp);
    fmt::print("ratio pictor/sftp {:7.2f}  (target: at most 1.5)\n", pictor / sftp);
    return 0;
}
