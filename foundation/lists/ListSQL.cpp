/*
 * Assembles a list statement from its parts and decides whether each group of conditions opens
 * with "where" or continues with "and". BuildListSQL joins the inner conditions first, lets the
 * optional wrapper enclose the result, then appends the outer conditions. Both decisions come from
 * HasTopLevelWhere, a small scanner that steps over quotes, comments and parentheses.
 */
#include "foundation/lists/ListSQL.h"

namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

} // namespace

bool HasTopLevelWhere(const QString& sql) {
    static const QString kWhere = QStringLiteral("where");
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text or name: skip to its closing quote (doubled quotes and, outside
            // back-quotes, backslash escapes stay inside).
            for (++i; i < n; ++i) {
                // A backslash hides the next character, so an escaped quote does not end the text.
                if (c != u'`' && sql[i] == u'\\') { ++i; continue; }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) { ++i; continue; }
                    break;
                }
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'#') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // Stops on the closing slash, which the loop then steps past; an unclosed comment ends
            // the scan.
            i = end < 0 ? n : end + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A stray closing parenthesis must not push the depth below zero, or a later top-level
            // WHERE would be missed.
            if (depth > 0) --depth;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(sql[j])) ++j;
            if (depth == 0 && j - i == kWhere.size() &&
                QStringView(sql).mid(i, j - i).compare(kWhere, Qt::CaseInsensitive) == 0)
                return true;
            // The whole word is consumed, so the end of "somewhere" is never tested by itself.
            i = j - 1;
        }
    }
    return false;
}

QString JoinConditionSlots(const TConditionSlots& slotTexts, bool statementHasWhere) {
    QString conds;
    for (const QString& slot : slotTexts)
        if (!slot.isEmpty()) conds += QStringLiteral(" and ") + slot;
    // Five characters are the leading " and ", so " and a=1 and b=2" becomes " where a=1 and b=2".
    if (!conds.isEmpty() && !statementHasWhere) conds = QStringLiteral(" where ") + conds.mid(5);
    return conds;
}

QString BuildListSQL(const TListStatement& s) {
    const QString conds = JoinConditionSlots(s.Conditions, HasTopLevelWhere(s.Base));
    const QChar blank = u' ';
    QString sql = s.Base + blank + conds + blank + s.GroupStr + blank + s.HavingStr + blank + s.OrderStr;
    const QString inner = sql;
    if (s.WrappedSQL) s.WrappedSQL(sql);

    bool anyWrapped = false;
    for (const QString& slot : s.WrappedConditions) anyWrapped = anyWrapped || !slot.isEmpty();
    if (!anyWrapped) return sql;
    // Only the outer statement's own text decides whether its filter is already open.
    QString outer = sql;
    // Cutting out the inner text keeps its WHERE from counting for the outer statement. If the
    // wrapper altered that text, it is not found and the whole statement is scanned.
    const qsizetype at = outer.indexOf(inner);
    if (at >= 0) outer.remove(at, inner.size());
    return sql + JoinConditionSlots(s.WrappedConditions, HasTopLevelWhere(outer));
}
