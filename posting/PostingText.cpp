#include "posting/PostingText.h"

#include "foundation/common/LangFormat.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"

#include <QStringList>
#include <algorithm>

QString FormatLang(const QString& key, const QVariantList& args) {
    return FormatLangText(GetLangString(key), args);
}

QString VoucherMsg(const QString& voucherNO, const QString& key) {
    return QStringLiteral("'") + voucherNO + QStringLiteral("'") + GetLangString(key);
}

QString SqlFloat(double value, int decimals) { return FormatFloatFixed(value, decimals); }

QString SqlStr(const QString& value) {
    QString out;
    out.reserve(value.size() + 2);
    AppendSqlStr(out, value);
    return out;
}

void AppendSqlStr(QString& out, const QString& value) {
    // Written straight into the statement: postings quote every code of every line. A text
    // with nothing to escape comes back from EscapeSQLStr as it is, not copied.
    out += u'"';
    out += EscapeSQLStr(value);
    out += u'"';
}

QString JsonStr(const QString& value) {
    if (std::none_of(value.begin(), value.end(), [](QChar c) { return c == u'"' || c == u'\\' || c.unicode() < 0x20; })) {
        QString out;
        out.reserve(value.size() + 2);
        out += u'"';
        out += value;
        out += u'"';
        return out;
    }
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
    const QString json = u'[' + rows.join(u',') + u']';
    // In single quotes the list goes as it stands unless it holds a quote or a backslash: the
    // double quotes of its texts need no escape there.
    const bool plain = !json.contains(u'\'') && !json.contains(u'\\');
    return QStringLiteral("json_table(%1,'$[*]' columns(%2))").arg(plain ? u'\'' + json + u'\'' : SqlStr(json), columns);
}

QString StockKey(const QString& part, const QString& wh, const QString& pos) {
    // As CodeCompareKey of each joined by a unit separator, in one string: the case is folded
    // character by character, so folding the joined text folds each part alike.
    const QStringView a = CodeWithoutTrailingBlanks(part), b = CodeWithoutTrailingBlanks(wh), c = CodeWithoutTrailingBlanks(pos);
    QString key;
    key.reserve(a.size() + b.size() + c.size() + 2);
    key += a;
    key += QChar(0x1f);
    key += b;
    key += QChar(0x1f);
    key += c;
    return std::move(key).toUpper();
}
