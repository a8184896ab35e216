#pragma once

// Starting programs and looking at running processes (Linux /proc).

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Starts a program that outlives the caller; nothing waits for it. False when it could not start.
bool StartDetached(const QString& program, const QStringList& arguments = {},
                   const QString& workingDirectory = {}, qint64* pid = nullptr);

// True when a running process has this executable file name (the name alone, without the
// folder), compared without regard to case. The name is taken from the process's executable,
// also after that file was replaced on disk, else from its first command-line word.
bool IsProcessRunning(const QString& executableName);

// True when the process with this id exists and has not ended.
bool IsProcessRunning(qint64 pid);
