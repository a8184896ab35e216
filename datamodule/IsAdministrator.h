#pragma once
// The operator named "Administrator" alone manages operators, rights, period undo and the
// system-wide settings. Operator names are unique without regard to case, so the name is
// compared without regard to case everywhere.

#include <QString>

bool IsAdministrator(const QString& AUserName);
// The signed-in operator is the Administrator.
bool CurrentUserIsAdministrator();
