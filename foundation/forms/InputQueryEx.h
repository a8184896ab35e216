#pragma once
// The general text input dialog: one line (optionally masked, optionally numbers only) or
// a memo. The value changes only on OK. A one-line input for a column takes no more than
// AMaxLength characters (0: no limit).

#include <QChar>
#include <QString>

bool InputQueryEx(const QString& ACaption, const QString& APrompt, QString& Value, QChar APasswordChar = QChar(),
                  bool AMultiLine = false, bool ANumbersOnly = false, int AMaxLength = 0);
