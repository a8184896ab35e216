/*
 * Passes each navigation step and value request to the program's callback for it; steps without
 * one do nothing, and values without one stay invalid.
 */
#include "platform/report/UserDataSet.h"

namespace tarvik::report {

void UserDataSet::First()
{
    if (OnFirst)
        OnFirst();
}

void UserDataSet::Next()
{
    if (OnNext)
        OnNext();
}

void UserDataSet::Prior()
{
    if (OnPrior)
        OnPrior();
}

bool UserDataSet::Eof() { return !OnCheckEOF || OnCheckEOF(); }

QVariant UserDataSet::Value(const QString& field)
{
    QVariant value;
    if (OnGetValue)
        OnGetValue(field, value);
    return value;
}

} // namespace tarvik::report
