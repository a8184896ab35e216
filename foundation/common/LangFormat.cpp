/*
 * Copies a language text in one pass and replaces its place holders with the arguments, which are
 * used up strictly from left to right. Text that is not a known place holder is copied and uses no
 * value.
 */
#include "foundation/common/LangFormat.h"

#include "foundation/common/Rounding.h"

QString FormatLangText(const QString& AFormat, const QVariantList& AArgs) {
    QString out;
    int next = 0;
    const auto take = [&]() { return next < AArgs.size() ? AArgs.at(next++) : QVariant(); };
    const qsizetype n = AFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AFormat.at(i);
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (AFormat.at(j) == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // -1 means no precision was given, so "%f" gets two decimals; "%.f" reads an empty number
        // as 0 and gets none.
        int precision = -1;
        if (AFormat.at(j) == u'.') {
            ++j;
            if (j < n && AFormat.at(j) == u'*') {
                // The precision is taken before the value: "%.*f" with 3 and 1.5 gives "1.500".
                precision = take().toInt();
                ++j;
            } else {
                const qsizetype start = j;
                while (j < n && AFormat.at(j).isDigit()) ++j;
                precision = AFormat.mid(start, j - start).toInt();
            }
        }
        // The text ended inside a place holder, such as "%.2", so its remainder is copied as it
        // stands.
        if (j >= n) {
            out += AFormat.mid(i);
            break;
        }
        const QChar kind = AFormat.at(j).toLower();
        if (kind == u's' || kind == u'd' || kind == u'f') {
            const QVariant value = take();
            if (value.isValid())
                out += kind == u'f' ? FormatFloatFixed(value.toDouble(), precision < 0 ? 2 : precision) : value.toString();
        } else {
            out += AFormat.mid(i, j - i + 1);
        }
        i = j;
    }
    return out;
}
