#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tallyshift {

// The messages of the start-up, shown in an error message box.
inline constexpr std::string_view kMsgNoHandoff = "This program must be executed by TesselQV";
inline constexpr std::string_view kMsgSettings = "Error accediendo a tesseltouch.ini";
inline constexpr std::string_view kMsgRefused =
    "Este programa sólo puede ser ejecutado desde TesselQV";

// The title of the archiver's message boxes.
inline constexpr std::string_view kTitle = "tallyshift";

// Exit statuses of a run.
inline constexpr int kExitMoved = 0;    // the move ran to its end
inline constexpr int kExitRefused = 1;  // a message was shown (the move failed or never started)

// The archiver's start-up: deletes the log of the last run ("registro.txt"), reads the hand-off
// file "fifo" of `programFolder`, locates the working database and creates its archive folder
// "S" when missing, reads the two settings and runs the job the hand-off file names
// ("proctotalhistorico" keeps the configured days, "procsiosi" moves everything up to today;
// any letter case). Errors are shown as one message box of the current ui::Host:
//   - no hand-off file: kMsgNoHandoff, and no database is touched;
//   - the settings file cannot be opened: kMsgSettings;
//   - any other error, an unknown job (error 1000) or a move that an error stopped:
//     kMsgRefused.
// `progress` receives the progress lines of the move (nullptr: none, e.g. with a window). The
// cause of an error behind kMsgRefused is also written to standard error.
// Returns kExitMoved or kExitRefused. Never throws.
int boot(const std::filesystem::path& programFolder, std::FILE* progress);

}  // namespace tallyshift
