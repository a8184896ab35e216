#pragma once
// The general text input dialog: one line (optionally masked, optionally numbers only) or
// a memo. The value changes only on OK; a numbers-only line refuses OK, with the balloon of
// every number edit, while its text is no number the rule takes. A one-line input for a column
// takes no more than AMaxLength characters (0: no limit); a memo refuses OK, with a balloon,
// while its text is longer.

#include "foundation/forms/CellNumbers.h"

#include <QChar>
#include <QString>

bool InputQueryEx(const QString& ACaption, const QString& APrompt, QString& Value, QChar APasswordChar = QChar(),
                  bool AMultiLine = false, bool ANumbersOnly = false, TNumberRule ANumberRule = TNumberRule::Any,
                  int AMaxLength = 0);
