#pragma once
// The edits of an input dialog bound to the columns of one table take their widths from the
// live schema when the dialog opens (one read of the table's columns): a column widened by
// the field-length function reaches them at the next opening. A line edit then takes no more
// characters than its column holds; a multi-line edit, which has no such limit, is checked
// when the operator confirms. A number column's decimal places come with the same read.

#include <QHash>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

class TColumnLimits {
public:
    TColumnLimits() = default;
    // Reads the widths of the table's text columns. A failed read is logged and leaves the
    // edits without a limit: the database still refuses what does not fit.
    explicit TColumnLimits(const QString& ATable);

    // The column's width in characters; 0 for a column that is no text column or unknown.
    int Width(const QString& AField) const;
    void Limit(QLineEdit* AEdit, const QString& AField) const;
    // The text that does not fit its column: the message "TextTooLong" with the width, or empty.
    QString TooLong(const QString& AText, const QString& AField) const;
    // The decimal places the number column keeps; -1 for a column that is no such column or
    // unknown.
    int Scale(const QString& AField) const;

private:
    QHash<QString, int> FWidths;
    QHash<QString, int> FScales;
};
