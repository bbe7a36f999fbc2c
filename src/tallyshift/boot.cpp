#include "tallyshift/boot.h"

#include <exception>
#include <string>

#include "support/files.h"
#include "support/runtime_error.h"
#include "support/text.h"
#include "tallyshift/copy_context.h"
#include "tallyshift/describe.h"
#include "tallyshift/errors.h"
#include "tallyshift/frm_proc.h"
#include "tallyshift/handoff.h"
#include "tallyshift/move_history.h"
#include "tallyshift/paths.h"
#include "tallyshift/registro.h"
#include "tallyshift/settings.h"
#include "ui/host.h"

namespace tallyshift {
namespace {

void showError(std::string_view message) {
    ui::msgBox(message, ui::mb::OkOnly | ui::mb::Critical, kTitle);
}

bool cannotOpen(const support::RuntimeError& e) {
    return e.number() == support::kErrFileNotFound || e.number() == support::kErrPathFileAccess;
}

// Runs the job of the hand-off file; true when the move ran to its end.
bool runJob(const Handoff& handoff, const CopyContext& ctx, std::FILE* progress) {
    const std::string job = support::toLower(handoff.job);
    const bool everythingUpToToday = job == "procsiosi";
    if (!everythingUpToToday && job != "proctotalhistorico") {
        throw support::RuntimeError(kErrUnknownJob, "Unknown job '" + handoff.job + "'");
    }
    frmProc form;
    form.echoProgressTo(progress);
    const bool moved = MoveHistory(ctx, everythingUpToToday, form) == 0;
    form.unload();
    return moved;
}

}  // namespace

int boot(const std::filesystem::path& programFolder, std::FILE* progress) {
    try {
        // 1. The log holds the last run only.
        const Registro registro = Registro::in(programFolder);
        registro.remove();
        // 2. Only the management application writes the hand-off file.
        const auto fifo = support::findNoCase(programFolder, "fifo");
        if (!fifo || !std::filesystem::is_regular_file(*fifo)) {
            showError(kMsgNoHandoff);
            return kExitRefused;
        }
        // 3.
        const Handoff handoff = readHandoff(*fifo);
        // 4. A plain file named S is left alone: its archives then cannot be written and their
        //    rows stay in the working database.
        const WorkingPaths paths = locateWorkingDatabase(handoff.workingDatabase, programFolder);
        if (!std::filesystem::exists(archiveFolder(paths.baseFolder))) {
            std::filesystem::create_directory(archiveFolder(paths.baseFolder));
        }
        // 5.
        Settings settings;
        try {
            settings = ReadSettings(hostPath(handoff.settingsFile, programFolder));
        } catch (const support::RuntimeError& e) {
            if (!cannotOpen(e)) throw;
            showError(kMsgSettings);
            return kExitRefused;
        }
        // 6.
        const CopyContext ctx{paths.database, paths.baseFolder, settings.daysToKeep,
                              settings.cattle, registro};
        if (runJob(handoff, ctx, progress)) return kExitMoved;
    } catch (const std::exception& e) {
        // 7. Whatever went wrong, the application gets the one message; the cause goes to
        //    standard error for whoever looks.
        std::fprintf(stderr, "tallyshift: %s\n", describe(e).c_str());
    }
    showError(kMsgRefused);
    return kExitRefused;
}

}  // namespace tallyshift
