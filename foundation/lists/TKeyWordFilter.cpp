/*
 * Decides whether the current record matches the keyword. Accept builds the record's search text
 * with RowText and looks for each word as a plain substring, in any order and in any field. The
 * keyword has to pass through NormalizeKeyWord first, because the comparison is case-sensitive and
 * text fields are upper-cased.
 */
#include "foundation/lists/TKeyWordFilter.h"

#include "foundation/common/PYCode.h"
#include "foundation/common/SplitStr.h"
#include "platform/data/Field.h"

using tarvik::data::TField;
using tarvik::data::TFieldType;

QString NormalizeKeyWord(const QString& text) {
    QString k = text.trimmed();
    for (QChar& c : k)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return k;
}

QStringList KeyWordWords(const QString& keyWord) {
    QStringList words;
    if (keyWord.isEmpty()) return words;
    for (const QString& w : SplitStr(keyWord, QStringLiteral(" ")))
        if (!w.isEmpty()) words << w;
    return words;
}

// The blank after each piece keeps a match from running across two fields, since the words contain
// no blanks. A field holding 北京 adds "北京 BJ "; initials equal to the text are not added twice.
QString TKeyWordFilter::RowText() const {
    QString row;
    for (TField* field : FFields) {
        if (field->IsNull()) continue;
        const QString text = field->AsString();
        if (text.isEmpty()) continue;
        const TFieldType type = field->DataType();
        if (type == TFieldType::String || type == TFieldType::Blob) {
            row += text.toUpper();
            row += u' ';
            const QString initials = GetPYCode(text);
            if (initials != text) {
                row += initials;
                row += u' ';
            }
        } else {
            row += text;
            row += u' ';
        }
    }
    return row;
}

bool TKeyWordFilter::Accept() const {
    // Without words each record passes, and its text is not even built.
    if (FWords.isEmpty()) return true;
    const QString row = RowText();
    for (const QString& word : FWords)
        if (!row.contains(word)) return false;
    return true;
}
