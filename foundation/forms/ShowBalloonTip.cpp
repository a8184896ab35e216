/*
 * Resolves the tip's title, then hands over to the platform balloon.
 */
#include "foundation/forms/ShowBalloonTip.h"

#include "foundation/language/Language.h"

void ShowBalloonTip(QWidget* AEdit, const QString& AText, const QString& ATitle, TBalloonIcon AIcon) {
    const QString title = ATitle.isEmpty() ? QString() : GetLangString(ATitle);
    // A lookup that yields no text leaves the title as passed.
    tarvik::ui::ShowEditBalloon(AEdit, title.isEmpty() ? ATitle : title, AText, AIcon);
}
