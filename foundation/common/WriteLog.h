#pragma once
// The daily log that support reads: errors shown to the operator are also written to
// GetExePath() + "log/yyyymmdd.txt" (UTF-8, CRLF line ends, lines only ever appended).
// Never pass a password to it.

#include <QString>

// Appends `message` to `fileName`, or with an empty name to the day's log (creating the
// "log" folder). The message is cut into lines of at most 500 characters; with `timeStamp`
// the first line starts with the local date and time and a tab. Every failure is swallowed:
// the caller is already reporting an error and must not fail on its log.
void WriteLog(const QString& message, const QString& fileName = QString(), bool timeStamp = true);
