/*
 * Builds message texts from language keys. MsgPlain fetches the text, FormatMsgText fills its
 * placeholders, and the other functions combine these two.
 */
#include "datamodule/storage/StorageMessages.h"

#include "foundation/language/Language.h"

QString FormatMsgText(const QString& format, const QStringList& args) {
    QString out;
    out.reserve(format.size() + 32);
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar spec = format.at(i + 1);
        if (spec == u'%') {
            out += u'%';
            ++i;
        } else if (spec == u's' || spec == u'd') {
            if (next < args.size())
                out += args.at(next);
            ++next;
            ++i;
        } else {
            // An unknown specifier keeps its percent sign; the next character is then copied by
            // the following pass.
            out += c;
        }
    }
    return out;
}

QString MsgPlain(const char* key) { return GetLangString(QString::fromLatin1(key)); }

QString MsgFormatted(const char* key, const QStringList& args) {
    return FormatMsgText(MsgPlain(key), args);
}

QString LineSuffix(int lineNO) { return MsgFormatted("lineno", {QString::number(lineNO)}); }

QString MsgSuffixed(const char* key, int lineNO) { return MsgPlain(key) + LineSuffix(lineNO); }

QString MsgQuoted(const QString& voucherNO, const char* key) {
    return QLatin1Char('\'') + voucherNO + QLatin1Char('\'') + MsgPlain(key);
}
