#pragma once
// Starting another process of the program (the data manager runs as a process of its own):
// through one hook, which tests replace to see what would be started.

#include <QString>
#include <QStringList>
#include <functional>

using TStartProgram = std::function<bool(const QString& AProgram, const QStringList& AArguments)>;

// The hook; by default it starts the program detached. False when it could not be started.
TStartProgram& StartProgramHook();
bool StartProgram(const QString& AProgram, const QStringList& AArguments);
