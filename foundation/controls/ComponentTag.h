#pragma once
// The integer a form's design attaches to a component (actions with Tag 1 always store
// their shortcut; pop-up items are recognised by their Tag).

#include <QObject>
#include <QVariant>

inline int GetTag(const QObject* AComponent) { return AComponent->property("Tag").toInt(); }
inline void SetTag(QObject* AComponent, int AValue) { AComponent->setProperty("Tag", AValue); }
