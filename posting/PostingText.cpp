#include "posting/PostingText.h"

#include "foundation/common/LangFormat.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"

#include <QStringList>

QString FormatLang(const QString& key, const QVariantList& args) {
    return FormatLangText(GetLangString(key), args);
}

QString VoucherMsg(const QString& voucherNO, const QString& key) {
    return QStringLiteral("'") + voucherNO + QStringLiteral("'") + GetLangString(key);
}

QString SqlFloat(double value, int decimals) { return FormatFloatFixed(value, decimals); }

QString SqlStr(const QString& value) {
    return QStringLiteral("\"") + EscapeSQLStr(value) + QStringLiteral("\"");
}

QString JsonStr(const QString& value) {
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

QString JsonRows(const QStringList& rows, const QString& columns) {
    return QStringLiteral("json_table(%1,'$[*]' columns(%2))").arg(SqlStr(u'[' + rows.join(u',') + u']'), columns);
}

QString StockKey(const QString& part, const QString& wh, const QString& pos) {
    return QStringList{CodeCompareKey(part), CodeCompareKey(wh), CodeCompareKey(pos)}.join(QChar(0x1f));
}
