/*
 * Swaps each character within the table's range for its letter, one for one, so the text keeps its
 * length.
 */
#include "foundation/common/PYCode.h"

#include "foundation/common/PYCodeTable.h"

QString GetPYCode(const QString& S) {
    QString result(S);
    for (QChar& ch : result) {
        const char16_t c = ch.unicode();
        if (c >= PYCodeFirst && c <= PYCodeLast)
            ch = QLatin1Char(PYCodeTable[c - PYCodeFirst]);
    }
    return result;
}
