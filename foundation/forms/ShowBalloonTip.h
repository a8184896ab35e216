#pragma once
// The validation tip on an edit (a wrong password at sign-in, a missing code in a dialog).

#include "platform/ui/BalloonTip.h"

#include <QString>

class QWidget;

using tarvik::ui::TBalloonIcon;

// Shows the text at the edit under the title; a title that is a key of the language files
// ("MTError", "MTInformation") shows that key's text.
void ShowBalloonTip(QWidget* AEdit, const QString& AText, const QString& ATitle, TBalloonIcon AIcon);
