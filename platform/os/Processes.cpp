#include "platform/os/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString ProcFile(const QString& pid, const char* entry) {
    return QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(entry));
}

// The executable's name of a process; empty for kernel threads and ended processes.
QString ExecutableName(const QString& pid) {
    QString exe = QFileInfo(ProcFile(pid, "exe")).symLinkTarget();
    if (!exe.isEmpty()) {
        // A program replaced while it runs shows as "/path/name (deleted)".
        static const QString deleted = QStringLiteral(" (deleted)");
        if (exe.endsWith(deleted) && !QFileInfo::exists(exe)) exe.chop(deleted.size());
        return QFileInfo(exe).fileName();
    }
    QFile cmdline(ProcFile(pid, "cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) return {};
    const QByteArray first = cmdline.readAll().split('\0').value(0);
    return QFileInfo(QFile::decodeName(first)).fileName();
}

} // namespace

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                   qint64* pid) {
    return QProcess::startDetached(program, arguments, workingDirectory, pid);
}

bool IsProcessRunning(const QString& executableName) {
    if (executableName.isEmpty()) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (numeric && ExecutableName(pid).compare(executableName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool IsProcessRunning(qint64 pid) {
    if (pid <= 0) return false;
    QFile stat(ProcFile(QString::number(pid), "stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "pid (name) S ...": the state letter follows the last closing parenthesis; Z and X
    // are processes that have ended.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 'X';
    return state != 'Z' && state != 'X';
}
