/*
 * Starts another program through a replaceable hook, StartDetached by default; an emptied hook
 * gives false, where calling it would throw.
 */
#include "shell/ProgramStart.h"

#include "platform/os/Processes.h"

TStartProgram& StartProgramHook() {
    static TStartProgram hook = [](const QString& AProgram, const QStringList& AArguments) {
        return StartDetached(AProgram, AArguments);
    };
    return hook;
}

bool StartProgram(const QString& AProgram, const QStringList& AArguments) {
    const TStartProgram& hook = StartProgramHook();
    return hook && hook(AProgram, AArguments);
}
