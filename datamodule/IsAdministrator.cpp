/*
 * Tests an operator by name alone; before the first sign-in CurrentUser's name is empty, so the
 * answer is false.
 */
#include "datamodule/IsAdministrator.h"

#include "datamodule/RecUSER.h"

bool IsAdministrator(const QString& AUserName) {
    return AUserName.compare(QLatin1String("Administrator"), Qt::CaseInsensitive) == 0;
}

bool CurrentUserIsAdministrator() { return IsAdministrator(CurrentUser.UserName); }
