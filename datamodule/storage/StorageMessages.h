#pragma once
// The four ways storage composes a message from language keys: plain, formatted, suffixed
// with the line-number text, and quoted-number. Writers and readers never show a message;
// they hand these texts back to the caller.

#include <QString>
#include <QStringList>

// The key's text.
QString MsgPlain(const char* key);
// The key's text used as a format: each "%s" or "%d" takes the next argument, "%%" is "%".
QString MsgFormatted(const char* key, const QStringList& args);
// The text of "lineno" formatted with the line number.
QString LineSuffix(int lineNO);
// The key's text followed directly by the line suffix.
QString MsgSuffixed(const char* key, int lineNO);
// "'" + number + "'" followed by the key's text.
QString MsgQuoted(const QString& voucherNO, const char* key);
// A format text filled the same way (shared by MsgFormatted).
QString FormatMsgText(const QString& format, const QStringList& args);
