// pictor: the picture converter. Without arguments it opens its window; with an argument text
// it runs that one job without a user and ends.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "pictor/frm_convert.h"
#include "support/runtime_error.h"
#ifdef PICTOR_WITH_QT
#include "ui/qt/qt_host.h"
#endif

namespace {

// Printed only when the whole joined argument text is exactly "--help". The positions it describes
// are read from that same joined text.
constexpr const char* kHelp = R"(Usage: pictor [ARGUMENT-TEXT]

Converts the pictures of advertising, articles, vendors, families and logos into the size and
format the touch scales show, and sends or copies the results.

Without arguments pictor opens its window (a display it can open is needed).

With arguments it runs one job without a user and ends. The arguments are joined with single
spaces into one argument text, read by character position, counted from 1:
  1        any character, not examined (e.g. "/")
  2        category: P advertising, A articles, V vendors, F families (either case)
  3        "1" checks "Solo IP seleccionada", anything else unchecks it
  4        "1" checks "Borrado previo de existentes.", anything else unchecks it
  5        "1" checks "Replicar a esclavas", anything else unchecks it
  6 on     the store address
Positions 3 on count only when the text, without surrounding spaces, is longer than 12
characters; those settings are then saved in convert.cfg. For every letter but A the job
converts the category's pictures and sends the results to the store with the settings; for A it
converts and sends nothing. At the end it empties the category's source folder (its files, not
its sub-folders), except when the transfer did not reach the store or a scale, or a file was not
sent: then the source pictures are kept and transfer.log says so. Any other letter selects no
category: nothing is converted or emptied, and the results of the last conversion are sent.
When a display is present (and can be opened) the job shows the window and the wait dialog,
whose "Abandonar" ends the program; otherwise it runs without windows.
  pictor /F                  convert the families and send them with the saved settings
  pictor /P110127.0.0.1      save the settings, convert advertising, send it to 127.0.0.1 only
                             after deleting the old pictures there

Sending to a store: its master scale (the store address) is pinged, the scale list is read from
its database "mbd" through the ODBC driver named "MySQL ODBC 5.1 Driver" (port 3306, or
PICTOR_DB_PORT), and every scale is pinged and sent the results over SFTP (port 22, or
PICTOR_SSH_PORT); with "Replicar a esclavas" the master mounts the other scales' picture shares
and receives every pass for them. A file noping.txt in the program folder skips every ping. Each scale's host
key is recorded in known_hosts on first contact; a scale whose key changed is refused until its
line is deleted from that file. transfer.log gets one line per scale and transfer.

The argument text "--help", alone, shows this help and does nothing else. As a job it would
name no category; "/X" does that job.

A job without windows writes each line of its message list to standard error as it is added
("pictor: " and the line), for example "pictor: Imagen no convertida: <path>" for a picture it
could not convert.

Pictures convert on one thread per core; PICTOR_THREADS, when set to a number from 1 up, caps
the threads.

Program folder: PICTOR_HOME when it is set; else the folder of the executable, or
~/.local/share/tessel/pictor ($XDG_DATA_HOME/tessel/pictor) when pictor is installed (it never
writes into its installation). It holds
convert.cfg, cfgconvert.cfg, the store folders t01 to t99 (each with ser.cfg), the picture
folders publi, items, vendors, families and logos, the results folder resul, the local
picture folders under pictures, and known_hosts and transfer.log of the transfers.

Exit status: 0 when the job or the window ended; 1 when the window could not be opened or the
program folder could not be found.
)";

// The arguments as the one text the job is read from.
std::string ArgumentText(int argc, char** argv) {
    // Joins argv[1] onward with single spaces, keeping spaces inside an argument: "/F" and "x"
    // give "/F x". With no arguments the text is empty, which main takes as a request for the
    // window.
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

// The program ends at once, whatever is running, as the window and "Abandonar" require.
[[noreturn]] void EndProgram() {
    // Every C output stream is flushed by hand because _Exit runs no atexit handlers, static
    // destructors or stream flushes. The status is always 0, so abandoning counts as a normal end.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Used only for an empty argument text. Returns the exit status: 1 when no window can be had, 0
// after the modal form returns.
int OpenWindow(const pictor::ProgramFolder& folder, int& argc, char** argv) {
#ifdef PICTOR_WITH_QT
    if (ui::qt::installForDisplay(argc, argv) == nullptr) {
        std::cerr << "pictor: no display to open the window on (see pictor --help)\n";
        return 1;
    }
    // The form gets an empty job text, so it waits for a user; EndProgram is what its end callback
    // calls.
    pictor::FrmConvert form(folder, {}, EndProgram);
    form.show(/*modal=*/true);
    return 0;
#else
    (void)folder, (void)argc, (void)argv;
    std::cerr << "pictor: this build has no windows; give an argument text (see pictor --help)\n";
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::string text = ArgumentText(argc, argv);
    // Only the exact joined text counts: "--help x" runs as a job.
    if (text == "--help") {
        std::cout << kHelp;
        return 0;
    }
    try {
        // The program folder is located first, so a missing folder ends with status 1 through the
        // catch below, for the window and the job alike.
        pictor::ProgramFolder folder = pictor::ProgramFolder::locate();
        if (text.empty()) return OpenWindow(folder, argc, argv);
        // Stays false in builds without Qt, so those builds always run the job without windows and
        // echo its messages.
        bool windowed = false;
#ifdef PICTOR_WITH_QT
        // With someone to watch, the job shows its progress and can be abandoned.
        windowed = ui::qt::installForDisplay(argc, argv) != nullptr;
#endif
        // The form runs the job read from the text. EndProgram lets the wait dialog's "Abandonar"
        // end the whole program.
        pictor::FrmConvert form(folder, text, EndProgram);
        // Without a window nobody would see the message list.
        if (!windowed) form.EchoMessagesTo(stderr);
        // Status 0 follows once the job returns.
        form.show();
        return 0;
    } catch (const support::RuntimeError& error) {
        // Only RuntimeError is caught here. It is printed with the "pictor: " prefix and ends with
        // status 1.
        std::cerr << "pictor: " << error.description() << "\n";
        return 1;
    }
}
