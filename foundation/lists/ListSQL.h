#pragma once
// Assembly of a list window's statement: the window's base statement, the condition slotTexts
// filled by the date strip, the filter frames or the window itself, then the group-by,
// having and order-by texts; optionally wrapped in an outer statement with slotTexts of its own.

#include <QString>
#include <array>
#include <functional>

constexpr int ConditionSlotCount = 21;
using TConditionSlots = std::array<QString, ConditionSlotCount>;

// The statement has its own filter: the word WHERE, in any letter case, standing alone at the
// statement's top level (not inside parentheses such as a sub-select, a quoted text, a
// back-quoted name or a comment, and not part of a longer word such as `somewhere`).
bool HasTopLevelWhere(const QString& sql);

// " and " + slot text for every non-empty slot in slot order; the first " and " becomes
// " where " when the statement has no filter of its own. Empty when no slot is set.
QString JoinConditionSlots(const TConditionSlots& slotTexts, bool statementHasWhere);

struct TListStatement {
    QString Base;
    TConditionSlots Conditions;
    QString GroupStr, HavingStr, OrderStr;
    // May replace the statement by an outer one that contains it.
    std::function<void(QString& sql)> WrappedSQL;
    TConditionSlots WrappedConditions;
};

// The complete statement text: base, blank, joined slotTexts, blank, group, blank, having, blank,
// order; then the wrapped statement with the wrapped slotTexts at its very end.
QString BuildListSQL(const TListStatement& s);
