#pragma once
// While TZ is unset, the C library looks at /etc/localtime again on every conversion to or from
// local time (a file status call, and a new read when it changed); reading a thousand posting
// dates spent more time there than on the dates. Naming the same zone file in TZ once, before
// any thread starts, keeps it loaded: the local time is the same. A TZ that is set stays.

#include <QFile>
#include <QtGlobal>

inline void PinLocalTimeZone() {
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("TZ")) return;
    if (QFile::exists(QStringLiteral("/etc/localtime"))) qputenv("TZ", ":/etc/localtime");
#endif
}
