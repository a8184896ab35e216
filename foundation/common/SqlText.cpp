/*
 * Prepares texts for SQL and JSON and looks codes up in lists of quoted items. EscapeSQLStr puts a
 * backslash before quotes and backslashes, and IsCodeInSQLList drops it again while reading an
 * item. Codes are compared through CodeCompareKey, so case and trailing blanks make no difference.
 */
#include "foundation/common/SqlText.h"

#include <algorithm>

QString EscapeSQLStr(const QString& S) {
    // A backslash goes before every backslash and quote, in one pass; a text without them is
    // returned as it is (shared, not copied).
    const auto special = [](QChar c) { return c == u'\\' || c == u'"' || c == u'\''; };
    const qsizetype extra = std::count_if(S.begin(), S.end(), special);
    if (extra == 0) return S;
    QString result;
    result.reserve(S.size() + extra);
    for (const QChar c : S) {
        if (special(c)) result += u'\\';
        result += c;
    }
    return result;
}

QString EscapeJSONStr(const QString& S) {
    QString result = S;
    // Backslashes go first; later they would double the ones that the following replacements add.
    result.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    result.replace(QLatin1String("/"), QLatin1String("\\/"));
    result.replace(QLatin1String("\""), QLatin1String("\\\""));
    result.replace(QLatin1String("\n"), QLatin1String("\\n"));
    result.replace(QLatin1String("\r"), QLatin1String("\\r"));
    return result;
}

// Two digits is the minimum per code unit, not a fixed width: "A" gives 41, while U+4E00 gives
// 4E00.
QString StrToHex(const QString& S) {
    QString result;
    result.reserve(S.size() * 2);
    for (const QChar ch : S)
        result += QStringLiteral("%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return result;
}

// The result points into the caller's string and must not outlive it; CodeCompareKey copies it at
// once.
QStringView CodeWithoutTrailingBlanks(const QString& code) {
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' ')) --end;
    return QStringView(code).left(end);
}

QString CodeCompareKey(const QString& code) { return CodeWithoutTrailingBlanks(code).toString().toUpper(); }

// Walks the list item by item: for "A1 ","b2" and the code B2 the keys A1 and B2 are compared in
// turn, and the second matches. An empty list gives false, and so does a malformed one unless a
// match came before the bad place.
bool IsCodeInSQLList(const QString& list, const QString& code) {
    const QString wanted = CodeCompareKey(code);
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n) {
        if (list.at(i) != QLatin1Char('"')) return false;
        QString item;
        bool closed = false;
        for (++i; i < n; ++i) {
            const QChar ch = list.at(i);
            if (ch == QLatin1Char('\\') && i + 1 < n) {
                item += list.at(++i);
            } else if (ch == QLatin1Char('"')) {
                closed = true;
                ++i;
                break;
            } else {
                item += ch;
            }
        }
        if (!closed) return false;
        if (CodeCompareKey(item) == wanted) return true;
        // Only a comma directly after the closing quote leads on to the next item; a blank there
        // or after the comma ends the search with false.
        if (i < n && list.at(i) != QLatin1Char(',')) return false;
        ++i;
    }
    return false;
}

QString HostToServer(const QString& host) { return host; }
