#pragma once
// The keyword test of a list window: every word of the keyword must occur in the row's text,
// made of the searched columns' values upper-cased and, for texts, their pinyin initials, so
// that BJ finds 北京.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarvik::data {
class TField;
}

// The keyword as it is kept: trimmed, letters a to z upper-cased, nothing else changed.
QString NormalizeKeyWord(const QString& text);
// Its words: the pieces between blanks. Two blanks in a row give no empty word (an empty word
// would occur nowhere and reject every row).
QStringList KeyWordWords(const QString& keyWord);

class TKeyWordFilter {
public:
    // The fields searched, in the grid's column order (visible, unmasked columns only).
    void SetFields(std::vector<tarvik::data::TField*> fields) { FFields = std::move(fields); }
    void SetWords(QStringList words) { FWords = std::move(words); }
    const QStringList& Words() const { return FWords; }
    bool Active() const { return !FWords.isEmpty(); }

    // The test on the data set's current record.
    bool Accept() const;
    // The text the words are looked for in (for the current record).
    QString RowText() const;

private:
    std::vector<tarvik::data::TField*> FFields;
    QStringList FWords;
};
