/*
 * Both functions hand the caller's right back unchanged and use one refusal text, shown in a box
 * or put into the message, which stays untouched when the right is there.
 */
#include "foundation/forms/CheckRight.h"

#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

bool CheckRight(bool AAllowed) {
    if (!AAllowed)
        tarvik::ui::MessageBox(nullptr, GetLangString(QStringLiteral("NoRightPlsContactAdmin")),
                               GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Information);
    return AAllowed;
}

bool CheckRightMsg(bool AAllowed, QString& AMessage) {
    if (!AAllowed) AMessage = GetLangString(QStringLiteral("NoRightPlsContactAdmin"));
    return AAllowed;
}
