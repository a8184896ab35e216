#pragma once
// An editor's own action for a title button or a menu: named for the layout and language files,
// its hint shown as tool tip and status text (the caption when no hint is given).

#include <QString>

class QAction;
class QObject;

QAction* NewVoucherAction(QObject* AParent, const char* AName, const QString& ACaption,
                          const QString& AHint = QString());
