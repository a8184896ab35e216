/*
 * Cuts a text into pieces at a delimiter and reads pieces by index with bounds checked.
 */
#include "foundation/common/SplitStr.h"

QStringList SplitStr(const QString& text, const QString& delimiter) {
    if (text.isEmpty()) return {};
    // An empty delimiter would be found at start again and again without moving it, and the loop
    // would never end.
    if (delimiter.isEmpty()) return {text};
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, start)) {
        pieces << text.mid(start, at - start);
        start = at + delimiter.size();
    }
    if (start < text.size()) pieces << text.mid(start);
    return pieces;
}

QString GetStrArrayItem(const QStringList& array, int index) {
    if (index < 0 || index >= array.size()) return {};
    return array.at(index);
}
