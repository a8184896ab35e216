#pragma once
// Reads back what the tests need of a written workbook: the sheets' names, their cells (kind,
// value or text, formula, style) and each style's number format and boldness.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvik::exchange::test {

struct TXlsxCell {
    QString Type;     // "n" (number, also dates), "inlineStr", "s", "str" (formula result) ...
    QString Value;    // the number, or the text
    QString Formula;
    int Style = 0;
};

struct TXlsxBook {
    QStringList SheetNames;
    QMap<QString, TXlsxCell> Cells(int ASheet) const;  // by reference ("A1"), sheet from 1
    QString NumberFormat(int AStyle) const;            // "General" for none
    bool Bold(int AStyle) const;
    QString Path;
};

TXlsxBook ReadXlsx(const QString& APath);

} // namespace tarvik::exchange::test
