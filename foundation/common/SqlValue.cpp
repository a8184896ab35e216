/*
 * Wraps outside text for SQL statements, leaving the literal's own escaping to EscapeSQLStr.
 */
#include "foundation/common/SqlValue.h"

#include "foundation/common/SqlText.h"

QString QuotedSQLStr(const QString& S) { return QLatin1Char('"') + EscapeSQLStr(S) + QLatin1Char('"'); }

QString EscapeSQLLike(const QString& S) {
    QString pattern = S;
    // Backslash goes first; later it would double the ones added before % and _.
    pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return EscapeSQLStr(pattern);
}
