#pragma once
// An action under the name the form's design gives it (its object name, which the language
// files, the shortcuts and the tests find it by), with its caption.

#include <QAction>

inline QAction* NamedAction(QObject* AParent, const char* AName, const QString& AText) {
    auto* a = new QAction(AText, AParent);
    a->setObjectName(QLatin1String(AName));
    return a;
}
