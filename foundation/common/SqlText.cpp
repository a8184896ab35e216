#include "foundation/common/SqlText.h"

QString EscapeSQLStr(const QString& S) {
    QString result = S;
    // The backslash goes first, so the backslashes added for the quotes are not doubled again.
    result.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    result.replace(QLatin1String("\""), QLatin1String("\\\""));
    result.replace(QLatin1String("'"), QLatin1String("\\'"));
    return result;
}

QString EscapeJSONStr(const QString& S) {
    QString result = S;
    result.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    result.replace(QLatin1String("/"), QLatin1String("\\/"));
    result.replace(QLatin1String("\""), QLatin1String("\\\""));
    result.replace(QLatin1String("\n"), QLatin1String("\\n"));
    result.replace(QLatin1String("\r"), QLatin1String("\\r"));
    return result;
}

QString StrToHex(const QString& S) {
    QString result;
    result.reserve(S.size() * 2);
    for (const QChar ch : S)
        result += QStringLiteral("%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return result;
}

QString HostToServer(const QString& host) { return host; }
