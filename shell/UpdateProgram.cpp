#include "shell/UpdateProgram.h"

#include "datamodule/files/ShellRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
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
    return ShellOpenParams(program, QString());
}

bool StartUpdateProgramOrSay(QWidget* AParent) {
    if (StartUpdateProgram()) return true;
    MessageBox(AParent,
               FormatLangText(GetLangString(QStringLiteral("updstartfailed")), {UpdateProgramFileName()}),
               TMsgCaption::Error, TMsgIcon::Error);
    return false;
}

void SetStartUpdateProgramHook(TStartProgramHook hook) { Hook() = std::move(hook); }
