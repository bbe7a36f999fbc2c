// tallyshift: moves dated sales rows of the working database into monthly archives, on behalf of
// the management application, which writes the hand-off file "fifo" first.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "support/runtime_error.h"
#include "tallyshift/boot.h"
#include "tallyshift/paths.h"
#ifdef TALLYSHIFT_WITH_QT
#include "ui/qt/qt_host.h"
#endif

namespace {

// Printed when any argument is --help or -h.
constexpr const char* kHelp = R"(Usage: tallyshift

Moves the dated sales rows (ticket headers and lines, totals, cattle totals) of the working
database into monthly archive databases S/yyyymm.mdb beside it, and copies the clients into the
archive of the last month it moved. Rows whose archive cannot be written stay where they are.
The cattle totals keep their day as a text, read as "yyyy-mm-dd" or "dd/mm/yyyy"; a row in any
other form stays where it is. The folder S and the archives are found whatever the letter case
of their names. Started by the management application; reads no other arguments.

Everything comes from files of the program folder: TALLYSHIFT_HOME when set; else the folder
of this executable, or ~/.local/share/tessel/tallyshift ($XDG_DATA_HOME/tessel/tallyshift)
when tallyshift is installed (it never writes into its installation):
  fifo           written by the application: working database, settings file, job
                 ("proctotalhistorico": keep the configured days; "procsiosi": everything up
                 to today), and four more lines
  registro.txt   the log of the last run: each query and its row count, runs not copied

Messages go to a window when a display is present (DISPLAY or WAYLAND_DISPLAY) and can be
opened, else to standard error, like the progress. Exit status 0 when the move ran to its end,
1 when a message was shown.
)";

}  // namespace

int main(int argc, char** argv) {
    // Every argument is scanned, so --help works in any position. No other argument is read.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    // The progress stream handed to boot is standard error by default and null once the window
    // host is installed. A display that cannot be opened leaves it on standard error.
    std::FILE* progress = stderr;
#ifdef TALLYSHIFT_WITH_QT
    // A display that is set but cannot be opened leaves the run as it is without one.
    if (ui::qt::installForDisplay(argc, argv) != nullptr) progress = nullptr;
#endif
    std::filesystem::path folder;
    try {
        // The folder is resolved before boot, so a folder that cannot be found ends with status 1
        // and the error's text.
        folder = tallyshift::programFolder();
    } catch (const support::RuntimeError& error) {
        std::fprintf(stderr, "tallyshift: %s\n", error.what());
        return 1;
    }
    // boot's result becomes the exit status, whichever progress stream was chosen.
    return tallyshift::boot(folder, progress);
}
