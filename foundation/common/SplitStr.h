#pragma once
// Splitting text at a delimiter of one or more characters (the bill-of-materials cache uses " = ").

#include <QString>
#include <QStringList>

// The pieces between occurrences of the delimiter, in order. Empty pieces between two
// delimiters and before the first are kept; an empty piece after the last delimiter is
// dropped. An empty text gives no pieces; an empty or absent delimiter gives the whole text.
QStringList SplitStr(const QString& text, const QString& delimiter);
// The item at `index`; empty when the index is negative or not below the list's length.
QString GetStrArrayItem(const QStringList& array, int index);
