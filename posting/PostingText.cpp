#include "posting/PostingText.h"

#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"

#include <QStringList>

QString FormatText(const QString& pattern, const QVariantList& args) {
    QString out;
    int next = 0;
    const auto take = [&]() { return next < args.size() ? args.at(next++) : QVariant(); };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        int j = i + 1;
        if (pattern.at(j) == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        int precision = -1;
        if (pattern.at(j) == u'.') {
            ++j;
            if (j < pattern.size() && pattern.at(j) == u'*') {
                precision = take().toInt();
                ++j;
            } else {
                int start = j;
                while (j < pattern.size() && pattern.at(j).isDigit()) ++j;
                precision = pattern.mid(start, j - start).toInt();
            }
        }
        if (j >= pattern.size()) {
            out += pattern.mid(i);
            break;
        }
        const QChar kind = pattern.at(j).toLower();
        if (kind == u's' || kind == u'd') {
            out += take().toString();
        } else if (kind == u'f') {
            out += FormatFloatFixed(take().toDouble(), precision < 0 ? 2 : precision);
        } else {
            out += pattern.mid(i, j - i + 1);
        }
        i = j;
    }
    return out;
}

QString FormatLang(const QString& key, const QVariantList& args) {
    return FormatText(GetLangString(key), args);
}

QString VoucherMsg(const QString& voucherNO, const QString& key) {
    return QStringLiteral("'") + voucherNO + QStringLiteral("'") + GetLangString(key);
}

QString SqlFloat(double value, int decimals) { return FormatFloatFixed(value, decimals); }

QString SqlStr(const QString& value) {
    return QStringLiteral("\"") + EscapeSQLStr(value) + QStringLiteral("\"");
}

QString StockKey(const QString& part, const QString& wh, const QString& pos) {
    return QStringList{CodeCompareKey(part), CodeCompareKey(wh), CodeCompareKey(pos)}.join(QChar(0x1f));
}
