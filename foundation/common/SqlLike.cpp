/*
 * Escapes for LIKE first and for the string literal second, so 5% becomes 5\% and then 5\\%.
 */
#include "foundation/common/SqlLike.h"

#include "foundation/common/SqlText.h"

QString EscapeSQLLike(const QString& S) {
    QString pattern = S;
    pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return EscapeSQLStr(pattern);
}
