#include "shell/UpdateProgram.h"

#include "datamodule/files/ShellRoutines.h"
#include "foundation/language/ProgramFolder.h"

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

void SetStartUpdateProgramHook(TStartProgramHook hook) { Hook() = std::move(hook); }
