#pragma once
// Texts an operator may type that look like placeholders of a composed text ("%1", "%2F" of a
// web address, "%%"): each must reach a statement, a stored value and a search unchanged.

#include <QStringList>

namespace tarvik::test {

inline QStringList PercentTexts() {
    return {QStringLiteral("%1"),   QStringLiteral("%5"),   QStringLiteral("%2F"), QStringLiteral("50%_off"),
            QStringLiteral("%%"),   QStringLiteral("100%"), QStringLiteral("a%9b"), QStringLiteral("x%3%4%5y")};
}

} // namespace tarvik::test
