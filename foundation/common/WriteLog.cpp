/*
 * Appends messages to a text log, opening and closing the file on every call so that no handle or
 * state is kept between calls. The message is first cut and stamped in memory, then written in one
 * go.
 */
#include "foundation/common/WriteLog.h"

#include "foundation/language/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

constexpr qsizetype LineLength = 500;

QString DailyLogFile() {
    const QString folder = GetExePath() + QStringLiteral("log");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".txt");
}

QString TimeStampText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString LogText(const QString& message, bool timeStamp) {
    QString text;
    qsizetype at = 0;
    // The body runs at least once, so an empty message still leaves a stamped line. A message of
    // 1200 characters gives lines of 500, 500 and 200, with the stamp on the first alone.
    do {
        if (timeStamp && at == 0) text += TimeStampText() + QLatin1Char('\t');
        text += message.mid(at, LineLength) + QStringLiteral("\r\n");
        at += LineLength;
    } while (at < message.size());
    return text;
}

} // namespace

void WriteLog(const QString& message, const QString& fileName, bool timeStamp) {
    try {
        QFile file(fileName.isEmpty() ? DailyLogFile() : fileName);
        // Opened without the Text flag, since LogText already supplies the CRLF line ends.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        file.write(LogText(message, timeStamp).toUtf8());
    } catch (...) {
        // The log is the last resort of error reporting; it has nobody to report to.
    }
}
