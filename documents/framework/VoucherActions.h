#pragma once
// An editor's own action for a title button or a menu: named for the layout and language files,
// its hint shown as tool tip and status text (the caption when no hint is given).

#include <QString>

class QAction;
class QObject;
class QToolButton;
class QWidget;

QAction* NewVoucherAction(QObject* AParent, const char* AName, const QString& ACaption,
                          const QString& AHint = QString());

// A text button for the action at the front of the editor's title strip APanelHelp (its
// buttons are laid out in a row), not taking the focus.
QToolButton* NewTitleButton(QWidget* APanelHelp, const char* AName, QAction* AAction);
