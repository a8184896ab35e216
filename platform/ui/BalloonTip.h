#pragma once
// The balloon tip of an edit: a small frameless note with an icon, a bold title and a text,
// pointing at the edit. It goes away at the next key press, when the focus leaves the edit,
// at a mouse press, or after its time-out. One balloon at a time: a new one replaces the old.

#include <QString>

class QWidget;

namespace tarvik::ui {

// The icon numbers of the platform's edit balloons.
enum class TBalloonIcon { None = 0, Info = 1, Warning = 2, Error = 3 };

constexpr int kBalloonTimeoutMs = 10000;

void ShowEditBalloon(QWidget* edit, const QString& title, const QString& text, TBalloonIcon icon,
                    int timeoutMs = kBalloonTimeoutMs);
// The balloon on screen (its object name is "BalloonTip"), or null.
QWidget* ActiveBalloonTip();
void HideBalloonTip();

} // namespace tarvik::ui
