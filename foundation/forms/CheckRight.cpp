#include "foundation/forms/CheckRight.h"

#include "foundation/language/Language.h"

#include <QApplication>
#include <QMessageBox>

bool CheckRight(bool AAllowed) {
    if (!AAllowed)
        QMessageBox::information(QApplication::activeWindow(), GetLangString(QStringLiteral("MTInformation")),
                                 GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    return AAllowed;
}

bool CheckRightMsg(bool AAllowed, QString& AMessage) {
    if (!AAllowed) AMessage = GetLangString(QStringLiteral("NoRightPlsContactAdmin"));
    return AAllowed;
}
