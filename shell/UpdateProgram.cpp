#include "shell/UpdateProgram.h"

#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/os/Processes.h"
#include "platform/ui/MessageBox.h"

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

TStartProgramHook& Hook() {
    static TStartProgramHook hook;
    return hook;
}

} // namespace

QString UpdateProgramFileName() { return GetExePath() + QStringLiteral("TarvikUp"); }

bool StartUpdateProgram() {
    const QString program = UpdateProgramFileName();
    if (Hook()) return Hook()(program);
    // Started as a process of its own, never handed to the desktop: a missing or unusable file
    // must be a failed start, not a viewer opened on it while this program ends.
    return StartDetached(program, {}, GetExePath());
}

bool StartUpdateProgramOrSay(QWidget* AParent) {
    if (StartUpdateProgram()) return true;
    MessageBox(AParent,
               FormatLangText(GetLangString(QStringLiteral("updstartfailed")), {UpdateProgramFileName()}),
               TMsgCaption::Error, TMsgIcon::Error);
    return false;
}

void SetStartUpdateProgramHook(TStartProgramHook hook) { Hook() = std::move(hook); }
